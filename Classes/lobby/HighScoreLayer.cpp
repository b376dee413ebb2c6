/*
 * Plays the entrance of a new best score: two cards trade places while a rainbow and a title come
 * in after fixed delays. init builds the nodes, then puts the numbers on the cards and starts the
 * animation last, because StartAnimation hides and moves nodes that must exist by then. The scores
 * come from UserInfo and GameLogic, or from a fixed table in the tutorial. A card, rainbow or
 * title that could not be made stays null and is passed over.
 */
#include "lobby/HighScoreLayer.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/render/Sprite.h"
#include "entry/TutorialLayer.h"
#include "lobby/LobbyPlace.h"
#include "lobby/ResultChain.h"
#include "play/GameLogic.h"
#include "shell/SceneManager.h"
#include "shell/SoundSystem.h"
#include "shell/Tutorial.h"
#include "shell/UserInfo.h"
#include "widgets/NumberNode.h"
#include "widgets/Place.h"

namespace {

const engine::Point kOrigin(0, 0);
const engine::Point kCentre(0.5f, 0.5f);
const engine::Point kBottomCentre(0.5f, 0);
const LobbyLook kBackground{"back_normal.jpg", kOrigin, kOrigin};
const LobbyLook kLight{"level_up/light_bg.png", kCentre, {320, 480}};
const LobbyLook kRainbow{"high_score/rainbow_cloud_bg.png", kCentre, {317, 484}};
const LobbyLook kPanda{"high_score/panda.png", kCentre, {514, 387}};
const LobbyLook kTitle{"high_score/highscore_title.png", kBottomCentre, {340, 665}};
const LobbyLook kNewMark{"high_score/text_new_highscore.png", kCentre, {91, 58}};
const engine::Point kScoreAt(400, 40);
const char* const kButtons = "common/btn_ok_result.png";
// Both buttons are cut from one picture: OK from the row at y 0, share from the row at y 90, each
// with two cuts side by side.
const ButtonLook kOkButton{{kButtons, {0, 0, 263, 87}, {274, 0, 268, 87}}, {kBottomCentre, {185, 20}}};
const ButtonLook kShareButton{{kButtons, {0, 90, 263, 86}, {274, 90, 263, 86}}, {kBottomCentre, {455, 20}}};
const char* const kCards = "rank_up/user_wrapper.png";
const engine::Rect kOldCardCut(0, 0, 435, 116);
const engine::Rect kNewCardCut(0, 116, 435, 116);
const engine::Point kNewCardAt(50, 485);
const engine::Point kOldCardAt(123, 344);

// The two places the cards trade, each 10 above a position the cards are built at. StartAnimation
// sets the cards to these, so kNewCardAt and kOldCardAt hold only until it runs.
const engine::Point kP1(50, 495);
const engine::Point kP2(123, 354);
const float kRainbowAt = 0.3f;
const float kRainbowSeconds = 0.2f;
const float kTitleAt = 1.0f;
const float kTitleSeconds = 1.0f;
const float kCardsAt = 1.5f;
const float kCardFadeSeconds = 0.1f;
const float kSwapWait = 0.5f;
const float kSwapSeconds = 0.3f;
const float kSwapHeight = 50;

// The scores shown at one tutorial step; `first` picks which of the overlay's two high score
// starts runs.
struct TutorialScores {
    int step;
    unsigned now;
    unsigned before;
    bool first;
};
// The second row's old score is the first row's new one, 135984, so the two results follow on from
// each other. Steps must stay distinct, as each matching row adds numbers to the cards.
const TutorialScores kTutorialScores[] = {{15, 135984, 99382, true}, {21, 378152, 135984, false}};

}  // namespace

HighScoreLayer* HighScoreLayer::create() {
    return engine::createDefault<HighScoreLayer>();
}

bool HighScoreLayer::init() {
    if (!Layer::init()) return false;
    BackgroundInit();
    ButtonInit();
    SoundSystem::PlaySoundSceneLevelup();
    new_card_ = MakeCard(kCards, kNewCardCut, kNewCardAt);
    if (new_card_) {
        addChild(new_card_);
        AddLobbySprite(new_card_, kNewMark);
    }
    old_card_ = MakeCard(kCards, kOldCardCut, kOldCardAt);
    if (old_card_) addChild(old_card_);
    Tutorial* tutorial = Tutorial::instance();
    // Any non-zero state takes the tutorial branch. There the cards get numbers only if the
    // overlay could be made and the step is 15 or 21.
    if (!tutorial->state()) {
        SetScoreInfo(static_cast<unsigned>(UserInfo::instance()->game_score()),
                     static_cast<unsigned>(GameLogic::instance()->last_score()));
    } else if (TutorialLayer* overlay = AddTutorialOverlay(this)) {
        for (const TutorialScores& row : kTutorialScores) {
            if (row.step != tutorial->step()) continue;
            if (row.first)
                overlay->startHighScoreA();
            else
                overlay->startHighScoreB();
            SetScoreInfo(row.now, row.before);
        }
    }
    StartAnimation();
    return true;
}

void HighScoreLayer::BackgroundInit() {
    AddLobbySprite(this, kBackground);
    light_ = AddLobbySprite(this, kLight);
    rainbow_ = AddLobbySprite(this, kRainbow);
    // As a child of the rainbow, the panda is hidden and scaled along with it and needs no
    // animation of its own; its position counts from the rainbow's corner.
    if (rainbow_) AddLobbySprite(rainbow_, kPanda);
    title_ = AddLobbySprite(this, kTitle);
}

void HighScoreLayer::ButtonInit() {
    PlaceButton(this, kOkButton, this, static_cast<engine::MenuSelector>(&HighScoreLayer::OKButtonClick));
    PlaceButton(this, kShareButton, this,
                static_cast<engine::MenuSelector>(&HighScoreLayer::ShareButtonClick));
}

// Adds a number to each card that exists. It does not replace earlier ones, so a second call would
// draw new digits over the old.
void HighScoreLayer::SetScoreInfo(unsigned newScore, unsigned oldScore) {
    for (engine::Sprite* card : {new_card_, old_card_}) {
        if (!card) continue;
        NumberNode* number = NumberNode::create(NUMBER_TYPE_8, card == new_card_ ? newScore : oldScore, true);
        if (!number) continue;
        number->setPosition(kScoreAt);
        card->addChild(number);
    }
}

void HighScoreLayer::StartAnimation() {
    for (engine::Node* node : {static_cast<engine::Node*>(new_card_), static_cast<engine::Node*>(old_card_),
                               static_cast<engine::Node*>(rainbow_), static_cast<engine::Node*>(title_)})
        if (node) node->setVisible(false);
    TurnLightForever(light_);
    // The lambdas copy these pointers without a retain, relying on the nodes staying children of
    // this layer until the delays have run.
    engine::Node* rainbow = rainbow_;
    engine::Node* title = title_;
    RunAfter(this, kRainbowAt, [rainbow] {
        if (rainbow) ScaleAndFadeIn(rainbow, kRainbowSeconds);
    });
    RunAfter(this, kTitleAt, [title] {
        if (title) ScaleAndFadeInBBoing(title, kTitleSeconds);
    });
    struct Move {
        engine::Sprite* card;
        engine::Point from, to;
        float height;
    };
    // Each card starts where the other ends. The new one goes from (123, 354) up to (50, 495) in
    // an arc bent upwards by 50, the old one goes the opposite way with its arc bent downwards, so
    // their paths stay apart.
    for (const Move& m : {Move{new_card_, kP2, kP1, kSwapHeight}, Move{old_card_, kP1, kP2, -kSwapHeight}}) {
        if (!m.card) continue;
        m.card->setPosition(m.from);
        // Show is needed because the loop above hid the card, and FadeIn changes only the opacity.
        // The card appears at 1.5 s, is faded in at 1.6 s, starts its jump at 2.1 s and lands at
        // 2.4 s.
        m.card->runAction(engine::Sequence::create(
            engine::DelayTime::create(kCardsAt), engine::Show::create(),
            engine::FadeIn::create(kCardFadeSeconds), engine::DelayTime::create(kSwapWait),
            engine::JumpTo::create(kSwapSeconds, m.to, m.height, 1), nullptr));
    }
    AddFirework(this);
}

void HighScoreLayer::OKButtonClick(engine::Ref*) {
    SceneManager::instance()->ChangeScene(SCENE_RESULT_SCORE);
}

void HighScoreLayer::ShareButtonClick(engine::Ref*) {
    SendResultShareMessage();
}
