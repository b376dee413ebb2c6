/*
 * Runs the login form from its entry animation to the switch to the ranking scene. init builds the
 * sliding board with its two buttons, and apart from it the hidden text fields, which a timed
 * action shows once the board has stopped. Touches on the two invisible areas decide which field
 * has the keyboard. OK checks both fields and hands their text to UserInfo, whose completion
 * callback reads the login state and either reports the failure or stores the account and changes
 * the scene.
 */
#include "entry/LoginLayer.h"

#include <vector>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/nodes/Menu.h"
#include "engine/render/Sprite.h"
#include "entry/AccountStore.h"
#include "entry/ScreenRows.h"
#include "entry/SignupScene.h"
#include "entry/TutorialLayer.h"
#include "shell/SceneManager.h"
#include "shell/SoundSystem.h"
#include "shell/TextManager.h"
#include "shell/Tutorial.h"
#include "shell/UserInfo.h"
#include "widgets/CommonButton.h"
#include "widgets/CommonTextField.h"
#include "widgets/Place.h"

namespace {
const SpriteLook kCheer = {"welcome/msg_cheer.png", {}, {{0, 0}, {315, 389}, 0}};
const SpriteLook kBoard = {"welcome/ui_login.png", {}, {{0, 0}, {48, 1150}, 0}};
const SpriteLook kForm = {"welcome/login_form.png", {}, {{0, 0}, {16, 136}, 0}};
const char kOk[] = "welcome/bgn_login_ok.png";
const engine::Point kOkPosition(287, 19);
const char kSignup[] = "welcome/bgn_login_sign.png";
const engine::Point kSignupPosition(52, 19);
// The wait and the move add up to 0.8 + 0.8 = 1.6 seconds, which is kFieldsAfter; change one of
// these and the fields show before the board stops or too long after.
const float kBoardWait = 0.8f;
const float kBoardMove = 0.8f;
// Relative move: the board starts at y 1150 and ends at 1150 - 500 = 650.
const float kBoardDrop = -500;
const float kFieldsAfter = 1.6f;
const engine::Size kArea(407, 54);
// Both field positions are in the layer's coordinates and match the board's resting place, so they
// do not follow a change of kBoard or kBoardDrop.
const engine::Point kIdPosition(266, 886);
const engine::Point kPasswordPosition(266, 798);
const float kFieldFontSize = 40;
const engine::Color3B kPlaceholderColour(223, 219, 220);
const int kTextIdPlaceholder = 6;
const int kTextPasswordPlaceholder = 7;
const int kTextIdEmpty = 9;
const int kTextPasswordEmpty = 2;
const int kTextLoginFailed = 22;
// The tutorial step at which init lays the tutorial overlay over this form.
const int kStepSignup = 25;

// The login form's fields stay hidden until the form shows.
CommonTextField* MakeField(engine::Node* layer, const engine::Point& position, int placeholder, bool masked) {
    CommonTextField* field = AddFormField(layer, position, placeholder, masked, kPlaceholderColour, kFieldFontSize);
    if (field) field->setVisible(false);
    return field;
}
}  // namespace

LoginLayer* LoginLayer::create() {
    return engine::createDefault<LoginLayer>();
}

bool LoginLayer::init() {
    if (!Layer::init()) return false;
    setTouchMode(TouchMode::OneByOne);
    setTouchEnabled(true);
    AddFishingBackdrop(this);
    PlaceSprite(this, kCheer);

    login_board_ = PlaceSprite(this, kBoard);
    if (login_board_) {
        login_board_->runAction(engine::Sequence::create(
            engine::DelayTime::create(kBoardWait),
            engine::MoveBy::create(kBoardMove, engine::Point(0, kBoardDrop)), nullptr));
        // The form picture and the menu are children of the board, so they slide down with it.
        PlaceSprite(login_board_, kForm);
        // Only buttons that were created go into the menu, so one missing image does not cost the
        // other button.
        std::vector<engine::MenuItem*> buttons;
        if (CommonButton* ok =
                MakeImageButton(kOk, kOk, {0, 0}, kOkPosition, this,
                                static_cast<engine::MenuSelector>(&LoginLayer::FormSubmitCallback)))
            buttons.push_back(ok);
        if (CommonButton* signup =
                MakeImageButton(kSignup, kSignup, {0, 0}, kSignupPosition, this,
                                static_cast<engine::MenuSelector>(&LoginLayer::SignupCallback)))
            buttons.push_back(signup);
        if (engine::Menu* menu = engine::Menu::createWithArray(buttons)) {
            menu->setPosition(engine::Point(0, 0));
            login_board_->addChild(menu);
        }
    }

    // Each touch area shares its field's position but is a separate node, so touches are matched
    // against a fixed 407 x 54 box rather than the field's own text.
    id_area_ = AddTouchArea(this, kArea, kIdPosition);
    id_field_ = MakeField(this, kIdPosition, kTextIdPlaceholder, false);
    password_area_ = AddTouchArea(this, kArea, kPasswordPosition);
    password_field_ = MakeField(this, kPasswordPosition, kTextPasswordPlaceholder, true);

    // Runs on the layer, not the board, so the fields appear even when the board could not be
    // created.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(kFieldsAfter),
        engine::CallFunc::create(this, static_cast<engine::CallFuncSelector>(&LoginLayer::AnimationFinished)),
        nullptr));

    Tutorial* tutorial = Tutorial::instance();
    // The overlay needs both a running tutorial and step 25; z-order 10 puts it above the form's
    // nodes, which use the default order.
    if (tutorial->state() && tutorial->step() == kStepSignup) {
        if (TutorialLayer* overlay = TutorialLayer::create()) {
            addChild(overlay, 10);
            overlay->startSignup();
        }
    }
    return true;
}

void LoginLayer::AnimationFinished() {
    if (id_field_) id_field_->setVisible(true);
    if (password_field_) password_field_->setVisible(true);
}

// Picks the field to open, closes the other, then opens the picked one. A touch outside both areas
// leaves open null, so the loop closes both fields.
bool LoginLayer::touchBegan(engine::Touch* touch, engine::Event*) {
    CommonTextField* open = nullptr;
    if (TouchInNode(id_area_, touch))
        open = id_field_;
    else if (TouchInNode(password_area_, touch))
        open = password_field_;
    // Detaching comes before attaching so that the two fields do not hold the keyboard together.
    for (CommonTextField* field : {id_field_, password_field_})
        if (field && field != open) field->detachWithIME();
    if (open) open->attachWithIME();
    // With one-by-one touches, false means the touch is not claimed, so no move or end event
    // follows for it here.
    return false;
}

// The id is checked before the password, so with both empty only the id message appears. Nothing
// is sent until both hold at least one character.
void LoginLayer::FormSubmitCallback(engine::Ref*) {
    if (!id_field_ || !password_field_) return;
    if (id_field_->getCharCount() == 0) {
        ShowTextOk(this, kTextIdEmpty);
        return;
    }
    if (password_field_->getCharCount() == 0) {
        ShowTextOk(this, kTextPasswordEmpty);
        return;
    }
    id_field_->detachWithIME();
    password_field_->detachWithIME();
    UserInfo* user = UserInfo::instance();
    // UserInfo takes the typed id and password before the request starts, and the failure path
    // below does not take them back.
    user->set_user_id(id_field_->getString());
    user->set_password(password_field_->getString());
    SoundSystem::ToogleSoundLoadingPlay(0, false);
    user->LoadingUserInfo(id_field_->getString(), password_field_->getString(), this,
                          engine::CallFunc::create(this, static_cast<engine::CallFuncSelector>(
                                                             &LoginLayer::UserInfoLoadingFinished)),
                          0);
}

// The callback carries no result, so success is read from UserInfo's login state. On failure the
// form stays as it is for another try.
void LoginLayer::UserInfoLoadingFinished() {
    if (!UserInfo::instance()->loginState()) {
        ShowTextOk(this, kTextLoginFailed);
        return;
    }
    // The tutorial is finished only after a successful login; a failed one leaves its state
    // untouched.
    Tutorial::instance()->finishTutorial();
    StoreAccount(id_field_ ? id_field_->getString() : std::string(),
                 password_field_ ? password_field_->getString() : std::string());
    SceneManager::instance()->ChangeScene(SCENE_RANKING);
}

void LoginLayer::SignupCallback(engine::Ref*) {
    // Works only while the direct parent is a SignupScene; under any other parent the button does
    // nothing.
    if (auto* scene = dynamic_cast<SignupScene*>(getParent())) scene->openSignupPopup();
}
