/*
 * Builds the game screen and stands between the player and GameLogic. init creates the parts,
 * registers the board and this layer with GameLogic, and starts a game; from then on Update runs
 * the logic once per frame and GameLogic calls back through the setters and Show methods. Touch
 * follows the game state: the board has it while the game runs, the pause popup while it is
 * paused. Parts that could not be created stay null, and the setters pass over them.
 */
#include "play/GameLayer.h"

#include <cstdlib>

#include "DovraLib/src/CreateDovraObject.h"
#include "DovraLib/src/SwfAni.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "entry/TutorialLayer.h"
#include "foundation/TimeUtil.h"
#include "play/CoinGaugeLayer.h"
#include "play/FocusLayer.h"
#include "play/GameLogic.h"
#include "play/GameTimerLayer.h"
#include "play/JewelTableLayer.h"
#include "shell/SceneManager.h"
#include "shell/SoundSystem.h"
#include "shell/Tutorial.h"
#include "widgets/NumberNode.h"
#include "widgets/Place.h"

namespace {

const int kGameLayerTag = 1;
const char* const kBackground = "game/bg.jpg";
const char* const kComboBackground = "game/bg_combo_over.jpg";
const SpriteLook kBackgroundLook = {kBackground, {}, {{0, 0}, {0, 0}}};
const engine::Point kBoardAt(JewelTableLayer::kHomeX, JewelTableLayer::kHomeY);
const Placement kScore = {{1, 0}, {593, 797}};
const Placement kMaxCombo = {{0, 0}, {232, 840}};
const float kMaxComboScale = 0.5f;
const ButtonLook kPauseButton = {{"common/btn_pause.png", {}, {}}, {{0, 0}, {530, 890}}};
const float kScoreCount = 0.2f;
const float kComboCount = 0.1f;
const SpriteLook kComboText = {"text/text_combo.png", {}, {{0, 0}, {154, 739}}};
const Placement kComboNumber = {{0, 0}, {455, 739}};
const float kComboShown = 0.4f;
const char* const kFinishText = "text/text_count_finish.png";
const float kFinishShown = 0.8f;
const float kFinishFade = 0.2f;
const engine::Point kFeverAt(-4, -70);
const int kTutorialFirstGame = 1;

// Shown at once, hidden again after the time.
void ShowFor(engine::Node* node, float seconds) {
    // The node stays hidden until the action's first steps run, is shown for the given time, and
    // is then hidden, not removed.
    node->setVisible(false);
    node->runAction(engine::Sequence::create(engine::DelayTime::create(0), engine::Show::create(),
                                             engine::DelayTime::create(seconds), engine::Hide::create()));
}

bool TutorialFirstGame() {
    Tutorial* tutorial = Tutorial::instance();
    return tutorial->state() && tutorial->step() == kTutorialFirstGame;
}

}  // namespace

GameLayer* GameLayer::create() {
    return engine::createDefault<GameLayer>();
}

GameLayer::GameLayer() {
    // The gasha reels draw from this generator.
    srand48(static_cast<long>(scl::GetTime()));
}

GameLayer::~GameLayer() {
    GameLogic* logic = GameLogic::instance();
    // On a restart the next GameLayer may have registered itself before this one is destroyed.
    // Clearing the pointer without the comparison would cut the new screen off from the logic.
    if (logic->game_layer() == this) logic->SetGameLayer(nullptr);
}

bool GameLayer::init() {
    if (!Layer::init()) return false;
    GameLogic* logic = GameLogic::instance();
    background_ = PlaceSprite(this, kBackgroundLook);
    board_ = PlaceNode(this, JewelTableLayer::create(), {{0, 0}, kBoardAt});
    logic->SetJewelTableLayer(board_);
    timer_ = PlaceNode(this, GameTimerLayer::create(), {{0, 0}, {0, 0}});
    gauge_ = PlaceNode(this, CoinGaugeLayer::create(), {{0, 0}, {0, 0}});
    score_ = PlaceNode(this, NumberNode::create(), kScore);
    SetScore(0);
    max_combo_ = PlaceNode(this, NumberNode::create(), kMaxCombo);
    if (max_combo_) max_combo_->setScale(kMaxComboScale);
    SetMaxComboNum(0);
    PlaceButton(this, kPauseButton, this, static_cast<engine::MenuSelector>(&GameLayer::PausePopupOpen));
    focus_layer_ = FocusLayer::create();
    if (focus_layer_) {
        addChild(focus_layer_);
        // Hints are placed in the board's own coordinates, so this layer needs the board's origin.
        // FocusLayer::init sets (0, 0), which is why the position is set after creation.
        focus_layer_->setPosition(kBoardAt);
    }
    // Registration has to precede GameStart, which reaches the hint layer through this pointer.
    // The board was registered above for the same reason, as GameStart fills it.
    logic->SetGameLayer(this);
    schedule(static_cast<engine::ScheduleSelector>(&GameLayer::Update));
    setTag(kGameLayerTag);
    logic->GameStart();
    if (TutorialFirstGame()) {
        if (TutorialLayer* tutorial = TutorialLayer::create()) {
            addChild(tutorial);
            tutorial->startPlayA();
        }
    }
    return true;
}

void GameLayer::Update(float dt) {
    GameLogic* logic = GameLogic::instance();
    const int state = logic->game_state();
    // Touch is switched once per change of state and not in every frame. A change made inside
    // logic->Update below is noticed in the next frame, by which time a popup opened by
    // PausePopupOpen exists and can receive touch.
    if (state != last_state_) {
        last_state_ = state;
        RouteTouch(state);
    }
    logic->Update(dt);
}

void GameLayer::RouteTouch(int state) {
    // Tests a range, so it depends on the order of the state values: a state placed between these
    // two would give the board touch as well.
    const bool running = state >= GAME_STATE_PRE_RUNNING && state <= GAME_STATE_BONUS_TIME;
    const bool paused = state == GAME_STATE_PAUSED;
    if (board_) board_->setTouchEnabled(running);
    if (pause_layer_) pause_layer_->setTouchEnabled(paused);
}

void GameLayer::SetTimerTime(unsigned ms) {
    if (timer_) timer_->SetTimerTime(ms);
}

void GameLayer::SetScore(unsigned score) {
    if (score_) score_->SetNumberAnimation(NUMBER_TYPE_0, kScoreCount, score_->currentNumber(), score, true);
}

void GameLayer::SetMaxComboNum(unsigned combo) {
    if (max_combo_)
        max_combo_->SetNumberAnimation(NUMBER_TYPE_18, kComboCount, max_combo_->currentNumber(), combo,
                                       false);
}

void GameLayer::SetGaugePercent(float percent) {
    if (gauge_) gauge_->setPercentage(percent);
}

void GameLayer::PlayFeverAction() {
    // One fever animation at a time; a second start while it runs leaves it as it is.
    if (fever_ || !board_) return;
    SwfAni* fever = CreateDovraObject<SwfAni>("ani/fever.swf", true);
    if (!fever) return;
    fever->setAnchorPoint(engine::Point(0, 0));
    fever->setPosition(kFeverAt);
    board_->addChild(fever, 0);
    fever_ = fever;
}

void GameLayer::StopFeverAction() {
    if (!fever_) return;
    fever_->removeFromParentAndCleanup(true);
    fever_ = nullptr;
}

void GameLayer::ShowEnd() {
    SoundSystem::PlaySoundEnd();
    engine::Sprite* text = engine::Sprite::create(kFinishText);
    if (!text) return;
    const engine::Size& size = text->getContentSize();
    // Centres the text on the 640 x 960 screen by its lower left corner: a text of 400 x 100 would
    // stand at (120, 430).
    PlaceNode(this, text, {{0, 0}, {(640 - size.width) / 2, (960 - size.height) / 2}});
    text->setVisible(false);
    text->runAction(engine::Sequence::create(engine::DelayTime::create(0), engine::Show::create(),
                                             engine::DelayTime::create(kFinishShown),
                                             engine::FadeOut::create(kFinishFade)));
}

void GameLayer::ShowCombo(unsigned combo) {
    if (engine::Sprite* text = PlaceSprite(this, kComboText)) ShowFor(text, kComboShown);
    if (NumberNode* number = PlaceNode(this, NumberNode::create(NUMBER_TYPE_15, combo, false), kComboNumber))
        ShowFor(number, kComboShown);
}

void GameLayer::SetComboBackground(bool on) {
    if (!background_) return;
    // When the picture cannot be loaded, the present background stays.
    if (engine::Texture2D* texture =
            engine::TextureCache::getInstance()->addImage(on ? kComboBackground : kBackground))
        background_->setTexture(texture);
}

void GameLayer::PausePopupOpen(engine::Ref*) {
    if (pause_layer_ && pause_layer_->restart_pending()) return;
    GameLogic* logic = GameLogic::instance();
    if (!pause_layer_) {
        pause_layer_ = PauseLayer::create();
        if (!pause_layer_) return;
        addChild(pause_layer_);
    }
    // Read before Pause, which replaces the state; the choice of music to silence depends on the
    // old one.
    const int state = logic->game_state();
    if (state == GAME_STATE_BONUS_TIME)
        SoundSystem::ToggleSoundBonusPlay(SOUND_PAUSE);
    else
        SoundSystem::ToggleSoundGamePlay(SOUND_PAUSE);
    // In the count-down and the panda ending the logic must not be frozen, so the wish is noted
    // and no popup opens. GameLogic::Resume later finds the request and calls this method again.
    if (state == GAME_STATE_READY || state == GAME_STATE_PRE_RUNNING || state == GAME_STATE_PANDA_COIN) {
        logic->PauseAfterCurrentState();
        return;
    }
    logic->Pause();
    pause_layer_->OpenPopup();
}

void GameLayer::PausePopupCloseCallBack(MenuItem item) {
    GameLogic* logic = GameLogic::instance();
    switch (item) {
        case MENU_ITEM_RESTART:
            SceneManager::instance()->ChangeScene(SCENE_GAME);
            return;
        case MENU_ITEM_QUIT:
            // Unregistered first, so that the logic no longer calls into a screen that is being
            // left.
            logic->SetGameLayer(nullptr);
            logic->QuitGame();
            return;
        case MENU_ITEM_RESUME:
            SoundSystem::ToggleSoundGamePlay(SOUND_RESUME);
            // Brings back the state from before the pause, which the test below needs. If another
            // pause was requested, the popup opens again inside this call and the state is PAUSED,
            // so the loop stays silent.
            logic->Resume();
            // The time-up loop sounds again only in the last seconds it belongs to.
            if (logic->game_state() == GAME_STATE_LAST_SECONDS) SoundSystem::PlaySoundEffectTimeup(true);
            return;
    }
}
