/*
 * Builds the pause popup on demand and hands the player's choice to the parent game layer. Resume
 * and quit close the popup at once, while a restart first needs a heart: it is requested through
 * the user info, and a good answer shows a heart on the button for 0.8 s before the popup closes.
 * The pending flag, set when the request goes out, blocks the three buttons from then on and is
 * not reset here. Restart and quit are also ignored while the tutorial has a non-zero state.
 */
#include "play/PauseLayer.h"

#include "DovraLib/src/CreateDovraObject.h"
#include "DovraLib/src/SwfAni.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/nodes/Menu.h"
#include "play/GameLayer.h"
#include "shell/SoundSystem.h"
#include "shell/TextManager.h"
#include "shell/Tutorial.h"
#include "shell/UserInfo.h"
#include "widgets/CommonBoxNode.h"
#include "widgets/CommonButton.h"
#include "widgets/Place.h"
#include "widgets/PopupTextYesNo.h"

namespace {

const int kPauseTag = 5;
const engine::Size kScreen(640, 960);
const engine::Size kOuter(535, 505);
const engine::Size kInner(473, 345);
const engine::Point kInnerAt(31, 31);
const SpriteLook kTitle = {"text/text_pause_title.png", {}, {{0, 0}, {265, 630}}};
const engine::Point kMenuAt(320, 300);
const DefaultTextType kNoHeartText = 15;
const float kRestartAfter = 0.8f;

struct PauseButton {
    const char* image;
    engine::Point at;
    void (PauseLayer::*handler)(engine::Ref*);
};
// Positions are relative to the menu at (320, 300), so the buttons land at heights 533, 429 and
// 325 on the layer.
const PauseButton kButtons[] = {
    {"game/btn_pause_con.png", {0, 233}, &PauseLayer::ResumeCallback},
    {"game/btn_pause_re.png", {0, 129}, &PauseLayer::RestartCallback},
    {"game/btn_pause_exit.png", {0, 25}, &PauseLayer::QuitCallback},
};

engine::CallFunc* Call(PauseLayer* layer, void (PauseLayer::*step)()) {
    return engine::CallFunc::create(layer, static_cast<engine::CallFuncSelector>(step));
}

}  // namespace

PauseLayer* PauseLayer::create() {
    return engine::createDefault<PauseLayer>();
}

bool PauseLayer::init() {
    if (!Layer::init()) return false;
    setTag(kPauseTag);
    return true;
}

void PauseLayer::OpenPopup() {
    removeAllChildrenWithCleanup(true);
    // The pointer is not owned and its button has just been removed with the other children, so it
    // must not survive the rebuild.
    restart_button_ = nullptr;
    SoundSystem::PlaySoundEffectTimeup(false);
    CommonBoxNode* outer = CommonBoxNode::create(BOX_TYPE_DEFAULT, kOuter.width, kOuter.height);
    if (outer) {
        // Centres the box on the 640 x 960 screen: (640 - 535) / 2 = 52.5 and (960 - 505) / 2 =
        // 227.5.
        PlaceNode(this, outer,
                  {{0, 0}, {(kScreen.width - kOuter.width) / 2, (kScreen.height - kOuter.height) / 2}});
        PlaceNode(outer, CommonBoxNode::create(BOX_TYPE_INNER_ROUND, kInner.width, kInner.height),
                  {{0, 0}, kInnerAt});
    }
    PlaceSprite(this, kTitle);
    engine::Menu* menu = engine::Menu::create();
    if (!menu) return;
    menu->setPosition(kMenuAt);
    addChild(menu);
    for (const PauseButton& row : kButtons) {
        CommonButton* button =
            CommonButton::create(row.image, row.image, this, static_cast<engine::MenuSelector>(row.handler));
        if (!button) continue;
        button->setPosition(row.at);
        menu->addChild(button);
        // Remembered so that the heart can later be shown on this button.
        if (row.handler == &PauseLayer::RestartCallback) restart_button_ = button;
    }
}

// Empties the layer before telling the parent, so the game layer finds the popup already gone. If
// the parent is missing or of another class, the popup closes and the choice goes nowhere. The
// parameter is the enum of choices, not the engine's button class of the same name.
void PauseLayer::ClosePopup(MenuItem item) {
    removeAllChildrenWithCleanup(true);
    restart_button_ = nullptr;
    if (auto* game = dynamic_cast<GameLayer*>(getParent())) game->PausePopupCloseCallBack(item);
}

void PauseLayer::ResumeCallback(engine::Ref*) {
    if (restart_pending_) return;
    ClosePopup(MENU_ITEM_RESUME);
}

void PauseLayer::QuitCallback(engine::Ref*) {
    if (restart_pending_ || Tutorial::instance()->state()) return;
    ClosePopup(MENU_ITEM_QUIT);
}

void PauseLayer::RestartCallback(engine::Ref*) {
    if (restart_pending_ || Tutorial::instance()->state()) return;
    UserInfo* user = UserInfo::instance();
    // A heart refilled during the game counts.
    user->update_heart_state();
    const bi::GameInfo* info = user->game_info();
    // Missing game info counts as no heart. This path leaves the pending flag unset, as nothing
    // was requested.
    if (!info || info->heart() < 1) {
        // The popup is a child of this layer, so its call-back never outlives it; a call-back
        // holding the layer would keep both alive after the scene.
        PopupTextYesNo* popup =
            PopupTextYesNo::create(TextManager::instance()->GetText(kNoHeartText),
                                   engine::CallFunc::create([this] { HeartCheckFail(); }), nullptr);
        if (popup) addChild(popup);
        return;
    }
    // Set before the request, so that another press while the answer is outstanding returns at the
    // top and cannot ask for a second heart.
    restart_pending_ = true;
    user->CheckHeartForStart(this, Call(this, &PauseLayer::ServerCheckHeartOk),
                             Call(this, &PauseLayer::ServerCheckHeartFail));
}

void PauseLayer::ServerCheckHeartOk() {
    SoundSystem::PlaySoundEffectHeart();
    // Without the button the heart is left out, but the restart below still goes ahead.
    if (restart_button_) {
        if (SwfAni* heart = CreateDovraObject<SwfAni>("ani/heart.swf", false)) {
            const engine::Size& size = restart_button_->getContentSize();
            heart->setAnchorPoint(engine::Point(0.5f, 0.5f));
            heart->setPosition(engine::Point(size.width / 2, size.height / 2));
            restart_button_->addChild(heart);
        }
    }
    // Run on the layer, which outlives the button when the popup closes.
    runAction(engine::Sequence::create(engine::DelayTime::create(kRestartAfter),
                                       Call(this, &PauseLayer::ClosePopupWithRestart)));
}

// With no heart to restart on, answering the message counts as leaving the game.
void PauseLayer::HeartCheckFail() {
    ClosePopup(MENU_ITEM_QUIT);
}

// Calls the close directly, because the button handlers refuse to act while the restart is
// pending.
void PauseLayer::ClosePopupWithRestart() {
    ClosePopup(MENU_ITEM_RESTART);
}
