/*
 * Takes a nickname, checks it, stores new player and game records and plays a short ending before
 * handing over to the tutorial. NicknameWriteCallback is the gate: a refused name shows a popup
 * and changes nothing, and an accepted one leads to StartEndingAnimation. The flag skip_ joins two
 * presses of OK: the developer nickname only sets it, and the next ordinary name makes the records
 * and then takes the skip instead of the animation.
 */
#include "entry/WelcomeLayer.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/render/Sprite.h"
#include "entry/ScreenRows.h"
#include "shell/TextManager.h"
#include "shell/Tutorial.h"
#include "shell/UserInfo.h"
#include "widgets/CommonButton.h"
#include "widgets/CommonTextField.h"
#include "widgets/Place.h"

#ifndef ZOLT_DEV_NICKNAME
#define ZOLT_DEV_NICKNAME "kuvex"
#endif

const char WelcomeLayer::kDeveloperNickname[] = ZOLT_DEV_NICKNAME;

namespace {
const SpriteLook kWelcomeMessage = {"welcome/msg_welcome.png", {}, {{0, 0}, {315, 389}, 0}};
const SpriteLook kGoMessage = {"welcome/msg_letsgo.png", {}, {{0, 0}, {20, 430}, 0}};
const SpriteLook kNameBoard = {"welcome/ui_name.png", {}, {{0, 0}, {48, 650}, 0}};
const ButtonLook kOk = {{"welcome/btn_ok.png", {}, {}}, {{0, 0}, {140, 33}}};
const engine::Size kFieldArea(407, 54);
const engine::Point kFieldAreaPosition(121, 809);
const engine::Point kFieldPosition(132, 811);
const float kFieldFontSize = 40;
const int kFieldTag = 0;

const int kTextPlaceholder = 0;
const int kTextEmpty = 1;
const int kTextTooLong = 12;
const int kMaxNicknameChars = 8;
const char kSkipArmed[] = "OK!!";

const float kBoardMove = 0.5f;
const float kBoardRise = 400;
const float kGoDelay = 0.3f;
const float kFinishDelay = 2.0f;
}  // namespace

WelcomeLayer* WelcomeLayer::create() {
    return engine::createDefault<WelcomeLayer>();
}

bool WelcomeLayer::init() {
    if (!Layer::init()) return false;
    setTouchMode(TouchMode::OneByOne);
    setTouchEnabled(true);
    setKeypadEnabled(true);

    AddFishingBackdrop(this);

    welcome_message_ = PlaceSprite(this, kWelcomeMessage);
    go_message_ = PlaceSprite(this, kGoMessage);
    if (go_message_) go_message_->setVisible(false);

    name_board_ = PlaceSprite(this, kNameBoard);
    if (name_board_)
        PlaceButton(name_board_, kOk, this,
                    static_cast<engine::MenuSelector>(&WelcomeLayer::NicknameWriteCallback));

    // The touch area is a node separate from the text field, so a tap in the 407 x 54 box counts
    // even while the field is empty.
    field_area_ = AddTouchArea(this, kFieldArea, kFieldAreaPosition);
    nickname_field_ = CommonTextField::textFieldWithPlaceHolder("", "", kFieldFontSize);
    if (nickname_field_) {
        nickname_field_->setColor(engine::Color3B(0, 0, 0));
        nickname_field_->setAnchorPoint(engine::Point(0, 0));
        nickname_field_->setPosition(kFieldPosition);
        nickname_field_->makeCursor(kFieldFontSize);
        nickname_field_->setPlaceHolder(TextManager::instance()->GetText(kTextPlaceholder));
        nickname_field_->setTag(kFieldTag);
        addChild(nickname_field_);
    }
    return true;
}

bool WelcomeLayer::touchBegan(engine::Touch* touch, engine::Event*) {
    if (!nickname_field_) return false;
    if (TouchInNode(field_area_, touch))
        nickname_field_->attachWithIME();
    else
        nickname_field_->detachWithIME();
    // Both branches have done their work at touch-down, so the touch is not claimed and its moves
    // and end are not followed.
    return false;
}

void WelcomeLayer::keyMenuClicked() {
    VersionInfoMenuKey(menu_key_, this);
}

void WelcomeLayer::NicknameWriteCallback(engine::Ref*) {
    if (!nickname_field_) return;
    const int chars = nickname_field_->getCharCount();
    if (chars == 0) {
        ShowTextOk(this, kTextEmpty);
        return;
    }
    if (chars > kMaxNicknameChars) {
        ShowTextOk(this, kTextTooLong);
        return;
    }
    nickname_field_->detachWithIME();
    const std::string name = nickname_field_->getString();
    // The length checks come first, so a build's developer nickname must itself fit in 8
    // characters to be recognised. No records are made here: the field is emptied, and the player
    // has to enter another name and press OK again.
    if (name == kDeveloperNickname) {
        nickname_field_->setString("");
        skip_ = true;
        ShowPlainTextOk(this, kSkipArmed);
        return;
    }
    auto* user = new bi::UserInfo();
    user->set_cash(0);
    user->set_name(name);
    auto* game = new bi::GameInfo();
    game->set_exp(0);
    game->set_level(1);
    game->set_money(0);
    // Both records are in place before the ending starts, because with skip_ set
    // StartEndingAnimation leaves for the next stage at once.
    UserInfo::instance()->set_user_info(user);
    UserInfo::instance()->set_game_info(game);
    // The field is a child of the layer, not of the board, so it would stay behind when the board
    // rises.
    nickname_field_->setVisible(false);
    StartEndingAnimation();
}

void WelcomeLayer::StartEndingAnimation() {
    if (skip_) {
        Tutorial::instance()->skipTutorial();
        return;
    }
    // The board goes from y 650 to 1050 in 0.5 s.
    if (name_board_) name_board_->runAction(engine::MoveBy::create(kBoardMove, engine::Point(0, kBoardRise)));
    if (welcome_message_) welcome_message_->setVisible(false);
    if (go_message_)
        go_message_->runAction(
            engine::Sequence::create(engine::DelayTime::create(kGoDelay), engine::Show::create(), nullptr));
    // The 2 s wait outlasts both the 0.5 s board move and the 0.3 s delay of the go message, so
    // both are seen before the tutorial moves on.
    runAction(engine::Sequence::create(engine::DelayTime::create(kFinishDelay),
                                       engine::CallFunc::create(this, static_cast<engine::CallFuncSelector>(
                                                                          &WelcomeLayer::AnimationFinished)),
                                       nullptr));
}

void WelcomeLayer::AnimationFinished() {
    Tutorial::instance()->progressTutorial();
}
