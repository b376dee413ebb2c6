/*
 * Builds the player's profile form from the shared UserInfo model and keeps the two in step while
 * the player edits. The build steps in init hang their nodes on the main box, so the box comes
 * first. Gender taps are handled here, while region, birth year and photo come back from child
 * layers through SetSelectValue and ChangeUserProfile. Each edit raises its own changed flag, and
 * ConfirmButtonClick reads those flags to decide which fields go into the request. Widgets that
 * could not be made stay null and are skipped by the code that uses them later.
 */
#include "lobby/MyInfoLayer.h"

#include <cstdlib>
#include <vector>

#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "lobby/MyInfoSelectLayer.h"
#include "lobby/ProfileChangePopup.h"
#include "net/SendZoltPacket.h"
#include "protocol_zolt/packet.pb.h"
#include "shell/Photo.h"
#include "shell/SceneManager.h"
#include "shell/SceneType.h"
#include "shell/TextManager.h"
#include "shell/UserInfo.h"
#include "widgets/CheckBoxToggle.h"
#include "widgets/CommonBoxNode.h"
#include "widgets/CommonButton.h"
#include "widgets/NumberNode.h"
#include "widgets/Place.h"

namespace {

// Serves both as a position and as an anchor; as an anchor it means a node is placed by its
// bottom-left corner.
const engine::Point kOrigin(0, 0);
const engine::Point kCentre(0.5f, 0.5f);
const SpriteLook kBackground{"back_normal.jpg", {}, {kOrigin, kOrigin}};
const engine::Size kBoxSize(618, 900);

// Positions inside the main box.
const SpriteLook kLevelBox{"my_info/level_box.png", {}, {kCentre, {404, 726}}};
// Anchored at its right edge, so a level with more digits grows to the left and its last digit
// stays put.
const Placement kLevelNumber{{1, 0}, {250, 70}};
const SpriteLook kInfoPanel{"my_info/info_wrapper.jpg", {}, {kCentre, {310, 280}}};
const SpriteLook kPanda{"my_info/panda.png", {}, {kOrigin, {-11, -30}}};
const SpriteLook kPictureFrame{"my_info/profile_picture_wrapper.png", {}, {kCentre, {124, 752}}};
const engine::Size kPictureSize(185, 185);
// Bottom-left corner of the picture: 31 + 185 / 2 gives a centre x of 123.5, which lines up with
// the frame's centre at 124. Move the two together.
const engine::Point kPictureAt(31, 664);
const SpriteLook kPhoneCaption{"my_info/text_phone_num.png", {}, {kCentre, {140, 611}}};
const float kPhoneSize = 35;
const engine::Color3B kPhoneColour(164, 74, 46);
const Placement kPhoneAt{kCentre, {160, 555}};
const float kUidSize = 40;
const Placement kUidAt{kOrigin, {250, 668}};

// One sheet holds all three captions; their cuts start at heights 0, 189 and 267 and do not
// overlap.
const char kInfoText[] = "my_info/info_text.png";
const SpriteLook kGenderCaption{kInfoText, {0, 0, 448, 131}, {kCentre, {275, 420}}};
const engine::Point kManAt(66, 355);
const engine::Point kWomanAt(336, 355);
const SpriteLook kRegionCaption{kInfoText, {0, 189, 100, 55}, {kCentre, {98, 270}}};
const SpriteLook kBirthYearCaption{kInfoText, {0, 267, 183, 55}, {{0, 0.5f}, {49, 185}}};

// The pressed picture lies directly under the normal one in the sheet, both 334 by 74, so the box
// does not change size when pressed.
const ButtonImages kSelectBox{"common/select_box.png", {0, 0, 334, 74}, {0, 74, 334, 74}};
// The last value becomes the button's tag, which OpenSelectList casts back to the picker type; the
// tag and the type must stay the same number.
const Placement kRegionBoxAt{{1, 0.5f}, {578, 270}, 0, bi::kMyInfoSelectRegionType};
const Placement kBirthYearBoxAt{{1, 0.5f}, {578, 185}, 0, bi::kMyInfoSelectYearType};
const float kSelectTextSize = 30;
const engine::Point kSelectTextAt(50, 23);
const engine::Color3B kBlack(0, 0, 0);
const engine::Color3B kGrey(119, 119, 119);

// Both cuts are 224 by 86. The button stands on its bottom centre at x = 618 / 2 = 309, the middle
// of the box.
const ButtonLook kConfirm{{"common/menu_btn.png", {3, 9, 224, 86}, {230, 9, 224, 86}},
                          {{0.5f, 0}, {kBoxSize.width / 2, 45}}};

engine::Sprite* Cut(const char* sheet, const engine::Rect& rect) {
    return MakeSprite({sheet, rect, {kOrigin, kOrigin}});
}

}  // namespace

MyInfoLayer* MyInfoLayer::create() {
    return engine::createDefault<MyInfoLayer>();
}

// LayerInit has to run before the other steps because they add to main_box_; without that box the
// whole screen fails. The labels are filled in last, after UserInfoBoxInit has created them.
bool MyInfoLayer::init() {
    if (!Layer::init()) return false;
    const bi::UserInfo* user = UserInfo::instance()->user_info();
    // A model without a gender counts as false here, but that value is not sent unless
    // gender_changed_ is raised by a tap.
    is_man_ = user && user->has_gender() && user->gender();
    LayerInit();
    if (!main_box_) return false;
    SetDeviceId();
    GenderBoxInit();
    UserInfoBoxInit();
    ConfirmButtonInit();
    const bi::GameInfo* game = UserInfo::instance()->game_info();
    SetLevel(game ? game->level() : 0);
    TextManager* texts = TextManager::instance();
    if (region_label_) {
        // An empty region shows the prompt text in grey; a real value is black. SetSelectValue
        // sets black again because it may be replacing the grey prompt.
        const bool none = !user || user->region().empty();
        region_label_->setString(none ? texts->GetText(kTextNoRegion) : user->region());
        region_label_->setColor(none ? kGrey : kBlack);
    }
    if (birth_year_label_) {
        // Year 0 stands for not set and gets the grey prompt, so 0 itself is not displayed.
        const bool none = !user || user->birth_year() == 0;
        birth_year_label_->setString(none ? texts->GetText(kTextNoBirthYear)
                                          : std::to_string(user->birth_year()));
        birth_year_label_->setColor(none ? kGrey : kBlack);
    }
    return true;
}

void MyInfoLayer::LayerInit() {
    PlaceSprite(this, kBackground);
    main_box_ = CommonBoxNode::create(BOX_TYPE_DEFAULT, kBoxSize.width, kBoxSize.height);
    if (!main_box_) return;
    addChild(main_box_);
    engine::Sprite* levelBox = PlaceSprite(main_box_, kLevelBox);
    PlaceSprite(main_box_, kInfoPanel);
    PlaceSprite(main_box_, kPanda);
    // The number is a child of the level box, so its placement is relative to that sprite, and
    // without the sprite level_number_ stays null.
    if (levelBox) level_number_ = PlaceNode(levelBox, NumberNode::create(), {kLevelNumber});
    PlaceSprite(main_box_, kPictureFrame);

    profile_button_ = CommonButton::create(
        nullptr, nullptr, this, static_cast<engine::MenuSelector>(&MyInfoLayer::OpenChangeProfile));
    if (profile_button_) {
        // A transparent-or-not placeholder is not assumed: the piece merely gives the button a
        // first image of the picture's size before the real photo is set below.
        engine::Sprite* blank = Cut("blank.png", engine::Rect(0, 0, kPictureSize.width, kPictureSize.height));
        if (blank) profile_button_->setNormalImage(blank);
        // Without the blank piece the button keeps the picture's size.
        profile_button_->setContentSize(kPictureSize);
        // With a corner anchor and a menu at (0, 0), the button's position can be read directly in
        // main box coordinates.
        profile_button_->setAnchorPoint(kOrigin);
        profile_button_->setPosition(kPictureAt);
        if (engine::Menu* menu = engine::Menu::create(profile_button_, nullptr)) {
            menu->setPosition(kOrigin);
            main_box_->addChild(menu);
        }
        const bi::UserInfo* user = UserInfo::instance()->user_info();
        // Must follow the creation of profile_button_, since SetUserProfile returns early without
        // it. With no user in the model a null sprite is passed.
        SetUserProfile(user ? Photo::createSprite(user->photo_profile(), kPictureSize) : nullptr);
    }
    PlaceSprite(main_box_, kPhoneCaption);
}

void MyInfoLayer::SetUserProfile(engine::Sprite* sprite) {
    if (!profile_button_) return;
    profile_button_->setNormalImage(sprite);
    // The size is set again after the image, so the button measures 185 by 185 whichever picture
    // it was given, or none.
    profile_button_->setContentSize(kPictureSize);
}

// Negative levels are shown as 0; a plain cast would turn -1 into a huge unsigned number.
void MyInfoLayer::SetLevel(int level) {
    if (level_number_)
        level_number_->SetNumber(NUMBER_TYPE_10, level < 0 ? 0u : static_cast<unsigned>(level), false);
}

void MyInfoLayer::SetDeviceId() {
    UserInfo* model = UserInfo::instance();
    // The look stores only the c_str pointer, so the string needs a name that lives past the
    // PlaceLabel call. The same goes for the uid text.
    const std::string phone = model->phone_number();
    PlaceLabel(main_box_, {phone.c_str(), nullptr, kPhoneSize, kPhoneAt, kPhoneColour});
    const std::string uid = std::to_string(model->uid());
    PlaceLabel(main_box_, {uid.c_str(), nullptr, kUidSize, kUidAt});
}

void MyInfoLayer::GenderBoxInit() {
    PlaceSprite(main_box_, kGenderCaption);
    CheckBoxInit();
}

// Toggle index 0 is the ticked state and 1 the empty one. A stored gender of true gives man 0 and
// woman 1; when no gender is stored both boxes start at 1, so neither is ticked.
void MyInfoLayer::CheckBoxInit() {
    const auto click = static_cast<engine::MenuSelector>(&MyInfoLayer::ChangeGenderButtonClick);
    const bi::UserInfo* user = UserInfo::instance()->user_info();
    const bool set = user && user->has_gender();
    std::vector<engine::MenuItem*> boxes;
    // Each row carries the address of the member to fill, which lets one loop build both boxes and
    // still leave man_box_ and woman_box_ set separately.
    const struct {
        int tag;
        engine::Point at;
        bool ticked;
        engine::MenuItemToggle** slot;
    } rows[] = {{kManTag, kManAt, set && user->gender(), &man_box_},
                {kWomanTag, kWomanAt, set && !user->gender(), &woman_box_}};
    for (const auto& row : rows) {
        engine::MenuItemToggle* toggle = MakeCheckBoxToggle(this, click);
        // A box that cannot be made leaves its member null, and the click handler checks for that
        // before touching it.
        if (!toggle) continue;
        toggle->setTag(row.tag);
        toggle->setAnchorPoint(kOrigin);
        toggle->setPosition(row.at);
        toggle->setSelectedIndex(row.ticked ? 0 : 1);
        *row.slot = toggle;
        boxes.push_back(toggle);
    }
    if (engine::Menu* menu = engine::Menu::createWithArray(boxes)) {
        menu->setPosition(kOrigin);
        main_box_->addChild(menu);
    }
}

// The label is returned through the reference, so the caller's member points at it. It starts
// empty; init writes the value or the prompt afterwards.
void MyInfoLayer::AddLabelToBox(engine::Node* box, engine::Label*& slot) {
    slot = PlaceLabel(box, {"", nullptr, kSelectTextSize, {kOrigin, kSelectTextAt}, kBlack});
}

void MyInfoLayer::UserInfoBoxInit() {
    PlaceSprite(main_box_, kRegionCaption);
    PlaceSprite(main_box_, kBirthYearCaption);
    const auto open = static_cast<engine::MenuSelector>(&MyInfoLayer::OpenSelectList);
    std::vector<engine::MenuItem*> boxes;
    // Pairs each box with the label member it fills. Both buttons share the OpenSelectList handler
    // and are told apart only by their tags.
    const struct {
        Placement place;
        engine::Label** label;
    } rows[] = {{kRegionBoxAt, &region_label_}, {kBirthYearBoxAt, &birth_year_label_}};
    for (const auto& row : rows) {
        CommonButton* button = CommonButton::create(nullptr, nullptr, this, open);
        // When a button fails, its label stays null as well, and init and SetSelectValue skip it.
        if (!button) continue;
        if (engine::Sprite* normal = Cut(kSelectBox.sheet, kSelectBox.normal)) button->setNormalImage(normal);
        if (engine::Sprite* pressed = Cut(kSelectBox.sheet, kSelectBox.selected))
            button->setSelectedImage(pressed);
        button->setTag(row.place.tag);
        button->setAnchorPoint(row.place.anchor);
        button->setPosition(row.place.position);
        AddLabelToBox(button, *row.label);
        boxes.push_back(button);
    }
    if (engine::Menu* menu = engine::Menu::createWithArray(boxes)) {
        menu->setPosition(kOrigin);
        main_box_->addChild(menu);
    }
}

void MyInfoLayer::ConfirmButtonInit() {
    PlaceButton(main_box_, kConfirm, this,
                static_cast<engine::MenuSelector>(&MyInfoLayer::ConfirmButtonClick));
}

void MyInfoLayer::ChangeGenderButtonClick(engine::Ref* sender) {
    auto* toggle = dynamic_cast<engine::MenuItemToggle*>(sender);
    // Other senders are ignored before any flag is raised, so they cannot cause an update to be
    // sent.
    if (!toggle || (toggle->getTag() != kManTag && toggle->getTag() != kWomanTag)) return;
    gender_changed_ = true;
    is_man_ = toggle->getTag() == kManTag;
    // Both indices are written, not just the tapped one, so exactly one box ends up ticked
    // whatever the tap did to the toggle itself. Tapping woman gives is_man_ false, man index 1
    // and woman index 0; tapping an already ticked box leaves it ticked.
    if (man_box_) man_box_->setSelectedIndex(is_man_ ? 0 : 1);
    if (woman_box_) woman_box_->setSelectedIndex(is_man_ ? 1 : 0);
    if (bi::UserInfo* user = UserInfo::instance()->user_info()) user->set_gender(is_man_);
}

void MyInfoLayer::OpenSelectList(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    // The picker is created before the main box is hidden, so a failed creation leaves the form
    // visible and usable.
    MyInfoSelectLayer* picker = MyInfoSelectLayer::create();
    if (!picker) return;
    SetLayerVisible(false);
    picker->SetType(static_cast<bi::MyInfoSelectType>(node->getTag()));
    // The picker must be a direct child of this layer: it looks for its MyInfoLayer through
    // getParent() when it reports a value or is cancelled.
    addChild(picker);
}

void MyInfoLayer::SetSelectValue(bi::MyInfoSelectType type, const std::string& value) {
    bi::UserInfo* user = UserInfo::instance()->user_info();
    if (type == bi::kMyInfoSelectRegionType) {
        // Raised on each pick without comparing to the old value, so choosing the same region
        // again still leads to an update.
        region_changed_ = true;
        if (region_label_) {
            region_label_->setString(value);
            region_label_->setColor(kBlack);
        }
        if (user) user->set_region(value);
    } else if (type == bi::kMyInfoSelectYearType) {
        birth_year_changed_ = true;
        if (birth_year_label_) {
            birth_year_label_->setString(value);
            birth_year_label_->setColor(kBlack);
        }
        // The picker delivers text, so "1987" is parsed in base 10 to 1987 for the numeric field.
        if (user) user->set_birth_year(static_cast<int32_t>(std::strtol(value.c_str(), nullptr, 10)));
    }
    // Runs for unknown types too; otherwise the box hidden by OpenSelectList would stay hidden.
    SetLayerVisible(true);
}

void MyInfoLayer::SetLayerVisible(bool visible) {
    if (main_box_) main_box_->setVisible(visible);
}

void MyInfoLayer::OpenChangeProfile(engine::Ref*) {
    if (ProfileChangePopup* popup = ProfileChangePopup::create()) addChild(popup);
}

// The photo is kept as a copy in chosen_photo_ because confirm may come much later, and this
// handler leaves the model's own photo as it is.
void MyInfoLayer::ChangeUserProfile(const bi::Photo& photo) {
    photo_changed_ = true;
    chosen_photo_ = photo;
    SetUserProfile(Photo::createSprite(photo, kPictureSize));
}

void MyInfoLayer::ConfirmButtonClick(engine::Ref*) {
    // With no flag raised nothing is sent and only the scene changes.
    if (birth_year_changed_ || region_changed_ || gender_changed_ || photo_changed_) {
        bp::PmRequestUserInfoUpdate request;
        request.set_game_id(bi::kLomariZolt);
        request.set_uid(UserInfo::instance()->uid());
        // The year is read back from the label. That works only because the flag means
        // SetSelectValue has replaced the prompt with a picked year; the region below relies on
        // the same rule.
        if (birth_year_changed_ && birth_year_label_)
            request.set_birth_year(
                static_cast<int32_t>(std::strtol(birth_year_label_->getString().c_str(), nullptr, 10)));
        if (region_changed_ && region_label_) request.set_region_string(region_label_->getString());
        if (gender_changed_) request.set_is_man(is_man_);
        // Only a default photo with a number is put into the request. If another kind was chosen
        // and nothing else changed, the request still goes out with just the game id and uid.
        if (photo_changed_ && chosen_photo_.photo_type() == bi::kPhotoTypeDefault &&
            chosen_photo_.has_default_num())
            *request.mutable_user_photo() = chosen_photo_;
        // The reply carries nothing; the screen does not wait for it.
        SendZoltPacket<bp::PmResponseUserInfoUpdate>(
            request, [](bp::PmResponseUserInfoUpdate&) {}, true);
    }
    // The reply handler above captures nothing, so a reply that arrives after this scene change
    // does not touch the layer.
    SceneManager::instance()->ChangeScene(SCENE_RANKING);
}
