/*
 * Lets the player step through the default pictures and take one as their own. init runs LayerInit
 * first, since the chooser hangs its nodes on the box made there, then ProfileChooseBoxInit. Both
 * arrows and the opening selection go through SetCurrentPosition, which keeps index, preview and
 * chosen_photo_ in step. OK reads chosen_photo_ alone, writes it to the user model and both
 * rankings, tells the parent layer and removes the popup.
 */
#include "lobby/ProfileChangePopup.h"

#include "engine/nodes/Menu.h"
#include "engine/render/Sprite.h"
#include "lobby/MyInfoLayer.h"
#include "shell/Photo.h"
#include "shell/UserInfo.h"
#include "widgets/CommonBoxNode.h"
#include "widgets/CommonButton.h"
#include "widgets/Place.h"

namespace {

const engine::Point kOrigin(0, 0);
const engine::Point kCentre(0.5f, 0.5f);
const SpriteLook kDim{"blank.png", {0, 0, 640, 960}, {kCentre, {320, 480}}, engine::Color3B(0, 0, 0), 221};
const unsigned kWidth = 420;
const unsigned kHeight = 320;
// The confirm button's menu sits this much lower than the family's own.
const float kConfirmDrop = 20;
const float kTitleAbove = 50;
const float kFocusBelowTop = 80;
const float kChoose = 150;
const float kNaviBelowTop = 110;
const engine::Point kPreviewAt(15, 15);
const engine::Size kPreviewSize(86, 86);
const char kNavi[] = "my_info/profile_navi_button.png";
// Both arrows are cut from one image: the left piece spans x 0 to 49, the right one 197 to 246.
const engine::Rect kPrevPiece(0, 0, 49, 61);
const engine::Rect kNextPiece(197, 0, 49, 61);
// Measured from the menu, which stands at the middle of the box: with a half width of 210 the
// arrows land at x 75 and 345.
const float kNaviOffset = 135;
// The pressed look: the same piece 1 px right and 1 px down.
const engine::Point kPressedShift(1, -1);

CommonButton* NaviButton(const engine::Rect& piece, float x, engine::Ref* target,
                         engine::MenuSelector selector) {
    CommonButton* button = CommonButton::create(nullptr, nullptr, target, selector);
    if (!button) return nullptr;
    if (engine::Sprite* normal = MakeSprite({kNavi, piece, {kOrigin, kOrigin}}))
        button->setNormalImage(normal);
    if (engine::Sprite* pressed = MakeSprite({kNavi, piece, {kOrigin, kOrigin}})) {
        button->setSelectedImage(pressed);
        pressed->setPosition(kPressedShift);
    }
    button->setAnchorPoint(engine::Point(0.5f, 0));
    button->setPosition(engine::Point(x, 0));
    return button;
}

}  // namespace

ProfileChangePopup* ProfileChangePopup::create() {
    return engine::createDefault<ProfileChangePopup>();
}

bool ProfileChangePopup::init() {
    if (!Layer::init()) return false;
    LayerInit();
    // LayerInit returns nothing, so a missing box is how its failure shows here.
    if (!box_) return false;
    ProfileChooseBoxInit();
    setTouchEnabled(true);
    return true;
}

void ProfileChangePopup::LayerInit() {
    PlaceSprite(this, kDim);
    SetPopUpSize(kWidth, kHeight, true);
    if (!initWithoutBg()) return;
    if (confirm_menu_) confirm_menu_->setPositionY(confirm_menu_->getPositionY() - kConfirmDrop);
    const float half = static_cast<float>(width() / 2);
    PlaceSprite(box_, {"my_info/text_choose_profile.png", {}, {kCentre, {half, height() + kTitleAbove}}});
}

void ProfileChangePopup::ProfileChooseBoxInit() {
    const float half = static_cast<float>(width() / 2);
    const float h = static_cast<float>(height());
    if (engine::Sprite* focus =
            PlaceSprite(box_, {"my_info/profile_focus_bg.png", {}, {kCentre, {half, h - kFocusBelowTop}}})) {
        // An empty sprite that SetCurrentPosition fills later; preview_ stays null when the focus
        // background cannot be made.
        preview_ = PlaceNode(focus, engine::Sprite::create(), {kOrigin, kPreviewAt});
    }
    PlaceSprite(box_, {"my_info/text_choose.png", {}, {kCentre, {half, kChoose}}});
    CommonButton* prev = NaviButton(kPrevPiece, -kNaviOffset, this,
                                    static_cast<engine::MenuSelector>(&ProfileChangePopup::SetPrevProfile));
    CommonButton* next = NaviButton(kNextPiece, kNaviOffset, this,
                                    static_cast<engine::MenuSelector>(&ProfileChangePopup::SetNextProfile));
    if (engine::Menu* menu = engine::Menu::create()) {
        if (prev) menu->addChild(prev);
        if (next) menu->addChild(next);
        menu->setAnchorPoint(engine::Point(0.5f, 0));
        menu->setPosition(engine::Point(half, h - kNaviBelowTop));
        box_->addChild(menu);
    }
    // A player who already uses a default picture starts from that one, so the arrows move to its
    // neighbours.
    const bi::UserInfo* user = UserInfo::instance()->user_info();
    if (user && user->photo_profile().photo_type() == bi::kPhotoTypeDefault)
        SetCurrentPosition(user->photo_profile().default_num());
}

void ProfileChangePopup::SetPrevProfile(engine::Ref*) {
    SetCurrentPosition(current_picture_ - 1);
}

void ProfileChangePopup::SetNextProfile(engine::Ref*) {
    SetCurrentPosition(current_picture_ + 1);
}

void ProfileChangePopup::SetCurrentPosition(int n) {
    // The ends meet: 11 + 1 = 12 becomes 0, and 0 - 1 = -1 becomes 11. This is no modulo, so a
    // number further out also lands on an end: 14 on 0 and -3 on 11.
    if (n >= kPictureCount) n = 0;
    if (n < 0) n = kPictureCount - 1;
    current_picture_ = n;
    if (engine::Sprite* picture = Photo::getDefaultProfileSprite(static_cast<unsigned>(n), kPreviewSize)) {
        if (preview_) {
            // The preview node is kept and takes over the picture's texture, cut and scale, so it
            // holds its place on the focus background.
            preview_->setTexture(picture->getTexture());
            preview_->setTextureRect(picture->getTextureRect());
            preview_->setScaleX(picture->getScaleX());
            preview_->setScaleY(picture->getScaleY());
            preview_->setContentSize(kPreviewSize);
        }
    }
    // Cleared first so that no field of an earlier choice remains. The choice is recorded even if
    // the picture gave no sprite.
    chosen_photo_.Clear();
    chosen_photo_.set_photo_type(bi::kPhotoTypeDefault);
    chosen_photo_.set_default_num(n);
}

void ProfileChangePopup::ConfirmButtonClick(engine::Ref*) {
    UserInfo* model = UserInfo::instance();
    if (bi::UserInfo* user = model->user_info()) {
        *user->mutable_photo_profile() = chosen_photo_;
        *user->mutable_photo_thumbnail() = chosen_photo_;
    }
    model->UpdateMyProfileImageInRankingInfo(chosen_photo_);
    model->UpdateMyProfileImageInWeeklyRankingInfo(chosen_photo_);
    // A local copy, so what the parent receives does not live in the popup.
    const bi::Photo photo = chosen_photo_;
    if (auto* parent = dynamic_cast<MyInfoLayer*>(getParent())) parent->ChangeUserProfile(photo);
    removeFromParentAndCleanup(true);
}
