/*
 * Lays a guided tour over other screens: it dims them, leaves holes for what matters and takes the
 * taps itself. Steps are constant rows; a step method hands its row to runRow, which rebuilds the
 * layer and sets a button whose callback is the next step method. A start or progress method
 * begins a chain, at once or after a delay, and a row that just clears the layer ends it, often
 * followed by a call to Tutorial or SceneManager. The flag ready_ ties this together: a row with
 * text lowers it, ShowNextText raises it half a second later, and rows that check it refuse to run
 * until then.
 */
#include "entry/TutorialLayer.h"

#include <algorithm>

#include "CreateDovraObject.h"
#include "SwfAni.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/nodes/Menu.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "lobby/GashaSelectBox.h"
#include "play/GameEffect.h"
#include "play/GameLogic.h"
#include "shell/SceneManager.h"
#include "shell/SoundSystem.h"
#include "shell/TextManager.h"
#include "shell/Tutorial.h"
#include "widgets/CommonButton.h"

namespace {

const int kScreenWidth = 640;
const int kScreenHeight = 960;
// A NullBox is two corners, not a corner and a size: {137, 159, 500, 260} is 363 wide and 101
// high.
const NullBox kWhole = {0, 0, kScreenWidth, kScreenHeight};
const int kMaskOpacity = 150;
const engine::Color3B kBlack(0, 0, 0);
const char* const kBlank = "blank.png";
const char* const kNullImage = "null.png";
const char* const kPandaImage = "tutorial/header_panda.png";
const char* const kArrowImage = "tutorial/arrow.png";
const char* const kTouchImage = "tutorial/touch.png";
const char* const kFingerAnimation = "ani/finger.swf";
const char* const kBoomImage = "shop/item_boom.png";
const char* const kHyperImage = "shop/item_hyper.png";

const float kArrowScale = 0.9f;
const float kFingerScale = 0.8f;
// The anchor lies outside the image, 0.3 of its height beyond the top edge, so the arrow keeps a
// gap to the point it is placed on.
const engine::Point kArrowAnchor(0.5f, 1.3f);
const int kArrowSwing = 30;
const float kArrowMoveSeconds = 0.4f;

const float kTextSize = 25;
const int kTextDrop = 50;
// Times count from the moment the text is added: shown at 0.1 s, fully faded in at 0.6 s, rising
// from 0.2 s to 0.5 s. The touch mark comes at 0.5 s, when ready_ goes up too.
const float kTextShowAfter = 0.1f;
const float kTextFadeSeconds = 0.5f;
const float kTextMoveAfter = 0.2f;
const float kTextMoveSeconds = 0.3f;
const float kTouchMarkAfter = 0.5f;
const int kTouchMarkX = 620;
const int kTouchMarkBelowPanda = 10;

const float kFirstGameStartDelay = 0.3f;
const float kFirstGameTick = 0.03f;
const int kFirstGamePops = 5;             // free play ends when the pops pass this
const int kFirstGameTimeLimitMs = 29999;  // or when the elapsed time passes this

const float kResultADelay = 3.0f;
const float kLevelupADelay = 3.5f;
const float kResultBDelay = 3.5f;
const float kRankupADelay = 3.5f;
const float kRankupBDelay = 4.0f;
const float kHighScoreDelay = 4.0f;
const float kViewDelay = 0.6f;
const float kGashaDrawSeconds = 3.2f;

// Used both by the button that is live from the start and by the row that later adds the finger,
// so the touch area stays put when the pointer appears.
const NullBox kResultButton = {342, 180, 566, 266};
const NullBox kLevelupButton = {46, 21, 315, 108};

enum class Pointer { kNone, kArrow, kFinger };
// kNone adds no button, which leaves taps to whatever is below; kLock covers the screen with
// buttons that do nothing; kRect covers it too, but makes one rectangle run the next step.
enum class Button { kNone, kLock, kRect };

// Heights of the box's lower edge. 0 is a real height, the bottom of the screen, which is why "no
// box" is -1.
struct Panda {
    int from;  // -1: no panda box
    int to;
    float seconds;  // 0: no move
};
const Panda kNoPanda = {-1, -1, 0};

struct PointAt {
    Pointer kind;
    int x;
    int y;
    int rotation;
};
const PointAt kNoPointer = {Pointer::kNone, 0, 0, 0};

struct Picture {
    const char* image;  // null: none
    int x;
    int y;
};
const Picture kNoPicture = {nullptr, 0, 0};

struct Text {
    int number;  // 0: no text
    int x;
    int y;
};
const Text kNoText = {0, 0, 0};

using Step = void (TutorialLayer::*)(engine::Ref*);

// Turns a step into the base-class selector type the buttons take. The cast holds only if the
// target is a TutorialLayer, which setScreenButton ensures by passing this.
engine::MenuSelector Select(Step step) {
    return static_cast<engine::MenuSelector>(step);
}

PointAt Arrow(int x, int y, int rotation) {
    return {Pointer::kArrow, x, y, rotation};
}

PointAt Finger(int x, int y) {
    return {Pointer::kFinger, x, y, 0};
}

// The box of the step before is removed with everything else, so a new one at the same height is
// what makes it seem to stand still.
Panda Stay(int y) {
    return {y, y, 0};
}

Panda Move(int from, int to, float seconds) {
    return {from, to, seconds};
}

}  // namespace

// One step: the checks, then mask, picture, panda box, pointer, button and text in that order.
struct TutorialLayer::StepRow {
    const char* name;
    bool clear;       // clearAll first
    bool checkReady;  // do nothing while the ready flag is false
    bool dark;        // setBackground(150)
    // Each hole redraws the mask and throws out the children added so far, so runRow handles holes
    // before anything else it draws.
    std::vector<NullBox> holes;
    Picture picture;
    Panda panda;
    PointAt pointer;
    Button button;
    NullBox rect;
    // Null for rows whose button is kNone or kLock.
    engine::MenuSelector next;
    Text text;
};

namespace {

using Row = TutorialLayer::StepRow;
using T = TutorialLayer;

// A text step run from a button: ready check and clear.
Row Shown(const char* name, bool dark, std::vector<NullBox> holes, Panda panda, PointAt pointer, NullBox rect,
          Step next, Text text, Picture picture = kNoPicture) {
    return {name,  true,    true,          dark, std::move(holes), picture,
            panda, pointer, Button::kRect, rect, Select(next),     text};
}

// A step without mask or text: a pointer and its button.
Row Pointing(const char* name, bool checkReady, PointAt pointer, NullBox rect, Step next) {
    // Having no text, such a row raises ready_ at once, so its button answers the first tap.
    return {name,     true,    checkReady,    false, {},           kNoPicture,
            kNoPanda, pointer, Button::kRect, rect,  Select(next), kNoText};
}

// A step that only ends the one before it (the caller adds what follows).
Row Ending(const char* name, bool checkReady) {
    // With no button and no mask the layer ends up empty, and the screen below can be used again.
    return {name,     true,       checkReady,    false,  {},      kNoPicture,
            kNoPanda, kNoPointer, Button::kNone, kWhole, nullptr, kNoText};
}

// For the first step on a layer that has nothing drawn on it yet. It must run whatever ready_
// says, since no earlier step has raised the flag.
Row Fresh(Row row) {
    row.clear = false;
    row.checkReady = false;
    return row;
}

// A step started by a timer gets a single try, so a refusal by the ready flag would stop the chain
// there. It still clears, which also takes away the lock that startDelayed may have put up.
Row Unchecked(Row row) {
    row.checkReady = false;
    return row;
}

const Row kProgrss = Ending("ProgrssTutorial", true);

// First game.
const Row kPlayA1 = Unchecked(
    Shown("PlayAStep1", true, {}, Move(0, 400, 0.3f), kNoPointer, kWhole, &T::PlayAStep2, {68, 255, 125}));
// Starts at 391, close to the 400 where step 1 left the box, so the box seems to travel on
// upwards.
const Row kPlayA2 =
    Shown("PlayAStep2", true, {}, Move(391, 783, 0.3f), kNoPointer, kWhole, &T::PlayAStep3, {69, 255, 125});
const Row kPlayA3 = Ending("PlayAStep3", true);
// Reached from the tick in PlayAStep4, not from a tap.
const Row kPlayA5 = Unchecked(
    Shown("PlayAStep5", true, {}, Move(0, 400, 0.3f), kNoPointer, kWhole, &T::PlayAStep6, {70, 255, 125}));
const Row kPlayA6 = Ending("PlayAStep6", true);

// Result, level-up, rank-up and high score screens.
const Row kResultA1 = Pointing("ResultAStep1", false, Finger(460, 220), kResultButton, &T::ProgrssTutorial);
const Row kLevelupA1 = Pointing("LevelupAStep1", false, Finger(200, 80), kLevelupButton, &T::ProgrssTutorial);
const Row kResultB1 =
    Pointing("ResultBStep1", false, Arrow(450, 225, 180), kResultButton, &T::ProgrssTutorial);
// 960 is the screen height, so the box begins just above the top edge and slides down into view.
const Row kRankupA1 = Unchecked(Shown("RankupAStep1", false, {{45, 342, 569, 611}}, Move(960, 783, 0.2f),
                                      kNoPointer, kWhole, &T::RankupAStep2, {74, 255, 125}));
const Row kRankupA2 =
    Pointing("RankupAStep2", true, Arrow(187, 73, 180), {54, 23, 321, 113}, &T::ProgrssTutorial);
const Row kRankupB1 =
    Pointing("RankupBStep1", false, Arrow(189, 65, 180), {54, 23, 321, 113}, &T::ProgrssTutorial);
const Row kHighscoreA1 = Unchecked(Shown("HighscoreAStep1", true, {}, Move(960, 783, 0.2f), kNoPointer,
                                         kWhole, &T::HighscoreAStep2, {81, 255, 125}));
// The arrow points at one spot, but the button is the whole screen: a tap anywhere goes on. Both
// high score chains end in this row.
const Row kHighscoreA2 = Pointing("HighscoreAStep2", true, Arrow(190, 88, 180), kWhole, &T::ProgrssTutorial);
const Row kHighscoreB1 = Unchecked(Shown("HighscoreBStep1", true, {}, Move(960, 783, 0.2f), kNoPointer,
                                         kWhole, &T::HighscoreAStep2, {86, 255, 125}));

// Ranking hub.
const NullBox kHubStart = {137, 159, 500, 260};
// The holes overlap between y 682 and 688. That is allowed, as a mask cell is left out when it
// lies in at least one hole.
const Row kRankviewA1 =
    Unchecked(Shown("RankviewAStep1", false, {{33, 277, 610, 688}, {224, 682, 417, 757}},
                    Move(960, 783, 0.2f), kNoPointer, kWhole, &T::RankviewAStep2, {72, 255, 125}));
// Stays at 783, the height where the slide of step 1 ended.
const Row kRankviewA2 = Shown("RankviewAStep2", false, {{40, 279, 594, 474}}, Stay(783), kNoPointer, kWhole,
                              &T::RankviewAStep3, {73, 255, 125});
const Row kRankviewA3 =
    Pointing("RankviewAStep3", true, Arrow(323, 215, 180), kHubStart, &T::ProgrssTutorial);
const Row kRankviewB1 = Unchecked(Shown("RankviewBStep1", false, {{40, 279, 594, 474}}, Move(960, 783, 0.2f),
                                        kNoPointer, kWhole, &T::RankviewBStep2, {75, 255, 125}));
const Row kRankviewB2 = Shown("RankviewBStep2", false, {{40, 379, 594, 574}}, Stay(783), kNoPointer, kWhole,
                              &T::RankviewBStep3, {76, 255, 125});
const Row kRankviewB3 =
    Pointing("RankviewBStep3", true, Arrow(323, 215, 180), kHubStart, &T::ProgrssTutorial);
// A chain of one step: the tap goes straight to ProgrssTutorial, whose row still waits for the
// text to be ready.
const Row kRankviewC1 = Unchecked(Shown("RankviewCStep1", false, {{40, 379, 594, 574}}, Move(960, 783, 0.2f),
                                        kNoPointer, kWhole, &T::ProgrssTutorial, {77, 255, 155}));
const Row kRankviewD1 = Unchecked(Shown("RankviewDStep1", false, {{40, 475, 594, 670}}, Move(960, 783, 0.2f),
                                        kNoPointer, kWhole, &T::ProgrssTutorial, {82, 255, 125}));

// Game preparation: item slots and gasha.
const Row kItemviewA1 =
    Unchecked(Shown("ItemviewAStep1", false, {{43, 139, 600, 452}, {60, 467, 555, 584}}, Move(960, 783, 0.2f),
                    kNoPointer, kWhole, &T::ItemviewAStep2, {78, 255, 125}));
// The first hole lights a strip 550 wide, but just its left 92 units, 47 to 139, can be tapped.
const Row kItemviewA2 = Shown("ItemviewAStep2", false, {{47, 252, 597, 354}, {64, 465, 182, 578}}, Stay(783),
                              Arrow(96, 306, 270), {47, 252, 139, 352}, &T::ItemviewAStep3, {79, 255, 125});
// The picture goes on after the mask, at (77, 475), which is 13 right of and 10 above the corner
// of the first hole.
const Row kItemviewA3 =
    Shown("ItemviewAStep3", false, {{64, 465, 182, 578}, {133, 25, 508, 126}}, Stay(783), Arrow(323, 77, 180),
          {133, 25, 508, 126}, &T::ItemviewAStep4, {80, 255, 125}, {kBoomImage, 77, 475});
const Row kItemviewA4 = Ending("ItemviewAStep4", true);
const Row kItemviewB1 =
    Unchecked(Shown("ItemviewBStep1", false, {{60, 633, 569, 751}, {434, 461, 552, 581}},
                    Move(960, 783, 0.2f), kNoPointer, kWhole, &T::ItemviewBStep2, {83, 255, 125}));
// The box slides in from the top again instead of staying, and the tap area is exactly the second
// hole.
const Row kItemviewB2 =
    Shown("ItemviewBStep2", false, {{60, 633, 569, 751}, {434, 461, 552, 581}}, Move(960, 783, 0.2f),
          Arrow(492, 519, 0), {434, 461, 552, 581}, &T::ItemviewBStep3, {84, 255, 155});
// Written out because no helper gives a locked screen without a next step. The lock keeps taps
// away while the draw runs; having no text, the row leaves ready_ true, which step 4 needs to pass
// its check.
const Row kItemviewB3 = {"ItemviewBStep3", true,       true,          false,  {},      kNoPicture,
                         kNoPanda,         kNoPointer, Button::kLock, kWhole, nullptr, kNoText};
const Row kItemviewB4 = Shown("ItemviewBStep4", false, {{430, 464, 550, 577}, {136, 25, 502, 123}}, Stay(783),
                              Arrow(323, 77, 180), {133, 25, 508, 126}, &T::ProgrssTutorial, {85, 255, 125},
                              {kHyperImage, 450, 476});

// Sign-up form.
const Row kSignup = Fresh(Shown("startSignup", true, {}, Move(0, 391, 0.3f), kNoPointer, kWhole,
                                &T::SignupProgress, {87, 255, 125}));
// Clears the layer so that the sign-up form can be used.
const Row kSignupProgress = Ending("SignupProgress", true);

// Out of hearts: hub, find friend, hub.
const Row kHeart1 = Fresh(Shown("HeartRunOutStep1", true, {}, Move(0, 391, 0.3f), kNoPointer, kWhole,
                                &T::HeartRunOutStep2, {47, 255, 125}));
const Row kHeart2 =
    Shown("HeartRunOutStep2", true, {}, Stay(391), kNoPointer, kWhole, &T::HeartRunOutStep3, {48, 255, 100});
const Row kHeart3 = Shown("HeartRunOutStep3", false, {{37, 780, 617, 853}}, Stay(391), kNoPointer, kWhole,
                          &T::HeartRunOutStep4, {49, 255, 125});
// The hole and the button are the same rectangle, and the finger at (488, 80) lies inside it.
const Row kHeart4 = Shown("HeartRunOutStep4", false, {{437, 0, 536, 104}}, Move(391, 600, 0.2f),
                          Finger(488, 80), {437, 0, 536, 104}, &T::HeartRunOutStep5, {50, 255, 155});
const Row kHeart5 = Ending("HeartRunOutStep5", true);
// Begins the second part, after step 5 has changed the scene, so it is a first step on an empty
// layer just like step 1.
const Row kHeart6 = Fresh(Shown("HeartRunOutStep6", true, {}, Move(0, 391, 0.3f), kNoPointer, kWhole,
                                &T::HeartRunOutStep7, {51, 255, 125}));
const Row kHeart7 = Shown("HeartRunOutStep7", false, {{0, 850, 640, 960}}, Stay(391), kNoPointer, kWhole,
                          &T::HeartRunOutStep8, {52, 255, 155});
const Row kHeart8 = Shown("HeartRunOutStep8", false, {{36, 520, 616, 735}}, Move(391, 250, 0.2f), kNoPointer,
                          kWhole, &T::HeartRunOutStep9, {53, 255, 125});
// No mask here: the whole screen is lit, yet just the rectangle around the finger goes on.
const Row kHeart9 =
    Pointing("HeartRunOutStep9", true, Finger(340, 65), {161, 32, 483, 118}, &T::HeartRunOutStep10);
const Row kHeart10 = Ending("HeartRunOutStep10", true);
// Starts at 250, where step 8 left the box, although step 9 had no box and a scene change lies
// between.
const Row kHeart11 = Unchecked(Shown("HeartRunOutStep11", true, {}, Move(250, 391, 0.2f), kNoPointer, kWhole,
                                     &T::HeartRunOutStep12, {55, 255, 150}));
const Row kHeart12 = Shown("HeartRunOutStep12", false, {{45, 593, 596, 690}}, Move(391, 250, 0.2f),
                           Finger(549, 625), {509, 593, 599, 672}, &T::HeartRunOutStep13, {56, 255, 125});
const Row kHeart13 = Shown("HeartRunOutStep13", true, {}, Stay(250), kNoPointer, kWhole,
                           &T::HeartRunOutStep14, {58, 246, 155});
const Row kHeart14 = Shown("HeartRunOutStep14", false, {{10, 5, 180, 180}}, Move(250, 391, 0.2f), kNoPointer,
                           kWhole, &T::HeartRunOutStep15, {59, 255, 125});
// Run by a tap on step 14 but without the ready check, so that tap counts even in the half second
// before the touch mark shows.
const Row kHeart15 = Unchecked(Shown("HeartRunOutStep15", true, {}, Stay(391), kNoPointer, kWhole,
                                     &T::HeartRunOutStep16, {60, 246, 125}));
// Takes the tap on step 15 at once, without waiting for its text.
const Row kHeart16 = Ending("HeartRunOutStep16", false);

}  // namespace

TutorialLayer* TutorialLayer::create() {
    return engine::createDefault<TutorialLayer>();
}

bool TutorialLayer::init() {
    if (!Layer::init()) return false;
    // The screen edges are the first cuts. With no holes added, they form a single cell as large
    // as the screen.
    x_cuts_ = {0, kScreenWidth};
    y_cuts_ = {0, kScreenHeight};
    return true;
}

// --- building blocks ------------------------------------------------------------------------

void TutorialLayer::setBackground(int opacity) {
    // Serves rows without holes. It darkens the whole screen evenly, so in a row with holes it
    // would cover them as well; the rows above use one or the other.
    engine::Sprite* back = engine::Sprite::create(kBlank, engine::Rect(0, 0, kScreenWidth, kScreenHeight));
    if (!back) return;
    back->setColor(kBlack);
    back->setOpacity(static_cast<uint8_t>(opacity & 0xff));
    back->setAnchorPoint(engine::Point(0, 0));
    back->setPosition(engine::Point(0, 0));
    addChild(back);
}

// Adds the hole's edges to the grid and rebuilds the mask from all holes so far. A row with two
// holes therefore draws the mask twice, and the second drawing replaces the first.
void TutorialLayer::makeNullBox(int x1, int y1, int x2, int y2) {
    holes_.push_back({x1, y1, x2, y2});
    x_cuts_.push_back(x1);
    x_cuts_.push_back(x2);
    y_cuts_.push_back(y1);
    y_cuts_.push_back(y2);
    drawNullBox();
}

// Cuts the screen along all hole edges and puts a dark sprite on each cell outside the holes. For
// the hole {40, 279, 594, 474} the cuts are 0, 40, 594, 640 across and 0, 279, 474, 960 up: nine
// cells, of which the middle one is left out and eight are drawn.
void TutorialLayer::drawNullBox() {
    removeAllChildrenWithCleanup(true);
    panda_box_ = nullptr;
    touch_mark_ = nullptr;
    text_label_ = nullptr;
    // Cells come from neighbouring cuts, so the cuts must be in ascending order. A hole on the
    // screen edge gives the same cut twice and thus cells without width or height, which cover
    // nothing.
    std::sort(x_cuts_.begin(), x_cuts_.end());
    std::sort(y_cuts_.begin(), y_cuts_.end());
    for (size_t i = 0; i + 1 < x_cuts_.size(); ++i) {
        for (size_t j = 0; j + 1 < y_cuts_.size(); ++j) {
            const int left = x_cuts_[i], right = x_cuts_[i + 1];
            const int bottom = y_cuts_[j], top = y_cuts_[j + 1];
            // Testing for full containment is enough: since every hole edge is a cut, no cell can
            // lie partly inside a hole.
            const bool open = std::any_of(holes_.begin(), holes_.end(), [&](const NullBox& hole) {
                return left >= hole.x1 && bottom >= hole.y1 && right <= hole.x2 && top <= hole.y2;
            });
            if (open) continue;
            engine::Sprite* cell =
                engine::Sprite::create(kBlank, engine::Rect(0, 0, right - left, top - bottom));
            if (!cell) continue;
            cell->setColor(kBlack);
            cell->setOpacity(kMaskOpacity);
            cell->setAnchorPoint(engine::Point(0, 0));
            cell->setPosition(engine::Point(left, bottom));
            addChild(cell);
        }
    }
}

void TutorialLayer::setPandaBox(int y) {
    // Kept even when the image fails to load, because ShowNextText then places the touch mark by
    // this value.
    panda_y_ = y;
    panda_box_ = engine::Sprite::create(kPandaImage);
    if (!panda_box_) return;
    panda_box_->setAnchorPoint(engine::Point(0, 0));
    panda_box_->setPosition(engine::Point(0, y));
    addChild(panda_box_);
}

void TutorialLayer::addArrow(int x, int y, int rotation, float scale) {
    engine::Sprite* arrow = engine::Sprite::create(kArrowImage);
    if (!arrow) return;
    int dx = 0, dy = 0;
    // The swing follows the axis the arrow points along: upright arrows move in y, lying ones in
    // x. With Arrow(187, 73, 180) dy is -30, so y runs between 43 and 103. The default branch
    // serves 270.
    switch (rotation) {
        case 0:
            dy = kArrowSwing;
            break;
        case 90:
            dx = -kArrowSwing;
            break;
        case 180:
            dy = -kArrowSwing;
            break;
        default:
            dx = kArrowSwing;
            break;
    }
    arrow->setAnchorPoint(kArrowAnchor);
    arrow->setPosition(engine::Point(x, y));
    arrow->setRotation(static_cast<float>(rotation));
    arrow->setScale(scale);
    addChild(arrow);
    // The arrow starts in the middle, so its very first move covers 30 units; after that each move
    // covers 60 in the same time.
    arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveTo::create(kArrowMoveSeconds, engine::Point(x + dx, y + dy)),
        engine::MoveTo::create(kArrowMoveSeconds, engine::Point(x - dx, y - dy)), nullptr)));
}

void TutorialLayer::addFinger(int x, int y, float scale) {
    SwfAni* finger = CreateDovraObject<SwfAni>(kFingerAnimation, true);
    if (!finger) return;
    finger->setAnchorPoint(engine::Point(0, 1));
    finger->setPosition(engine::Point(x, y));
    finger->setScale(scale);
    addChild(finger);
}

namespace {

// An invisible button of the size at (x, y); its size is its touch area even without the image.
CommonButton* NullButton(int x, int y, int width, int height, engine::Ref* target,
                         engine::MenuSelector selector) {
    // Without a selector the target is dropped as well, which gives a button that does nothing
    // when tapped.
    CommonButton* button = CommonButton::create(nullptr, nullptr, selector ? target : nullptr, selector);
    if (!button) return nullptr;
    if (engine::Sprite* image = engine::Sprite::create(kNullImage, engine::Rect(0, 0, width, height)))
        button->setNormalImage(image);
    // Set after the image, so that the requested size is the one that stays.
    button->setContentSize(engine::Size(width, height));
    button->setAnchorPoint(engine::Point(0, 0));
    button->setPosition(engine::Point(x, y));
    return button;
}

// Each button gets its own menu at the origin, so button positions are layer coordinates. A null
// button is skipped.
void AddMenu(engine::Node* parent, CommonButton* button) {
    if (!button) return;
    engine::Menu* menu = engine::Menu::create(button, nullptr);
    if (!menu) return;
    menu->setAnchorPoint(engine::Point(0, 0));
    menu->setPosition(engine::Point(0, 0));
    parent->addChild(menu);
}

}  // namespace

// First a dead button over the whole screen, then the live one for the rectangle. Taps outside the
// rectangle thus meet a button that does nothing instead of the screen below. With a null selector
// both are dead, which is the lock.
void TutorialLayer::setScreenButton(engine::MenuSelector selector, int x1, int y1, int x2, int y2) {
    AddMenu(this, NullButton(0, 0, kScreenWidth, kScreenHeight, nullptr, nullptr));
    AddMenu(this, NullButton(x1, y1, x2 - x1, y2 - y1, this, selector));
}

// Takes the layer back to its state after init. The pointers must go with the children they point
// to, and the holes and cuts too, or the next mask would still show the old openings. Actions run
// on the layer itself, such as a pending step, are not stopped here.
void TutorialLayer::clearAll() {
    removeAllChildrenWithCleanup(true);
    panda_box_ = nullptr;
    touch_mark_ = nullptr;
    text_label_ = nullptr;
    holes_.clear();
    x_cuts_ = {0, kScreenWidth};
    y_cuts_ = {0, kScreenHeight};
}

// Adds the hidden text and touch mark and starts the timer that makes the step ready. The text
// begins 50 below its place: for {68, 255, 125} it rises from y 75 to 125.
void TutorialLayer::AddTutorialText(int text, int x, int y) {
    text_label_ = engine::Label::create(TextManager::instance()->GetText(text), "", kTextSize);
    if (text_label_) {
        text_label_->setAnchorPoint(engine::Point(0, 1));
        text_label_->setPosition(engine::Point(x, y - kTextDrop));
        text_label_->setColor(kBlack);
        text_label_->setHorizontalAlignment(engine::TextHAlignment::Left);
        text_label_->setVisible(false);
        text_label_->runAction(engine::Spawn::create(
            engine::Sequence::create(engine::DelayTime::create(kTextShowAfter), engine::Show::create(),
                                     engine::FadeIn::create(kTextFadeSeconds), nullptr),
            engine::Sequence::create(engine::DelayTime::create(kTextMoveAfter),
                                     engine::MoveTo::create(kTextMoveSeconds, engine::Point(x, y)), nullptr),
            nullptr));
        // As a child of the box the text slides along with it, and x and y count from the box's
        // corner. Without a box the same numbers are taken as layer coordinates.
        if (panda_box_)
            panda_box_->addChild(text_label_);
        else
            addChild(text_label_);
    }
    touch_mark_ = engine::Sprite::create(kTouchImage);
    if (touch_mark_) {
        touch_mark_->setAnchorPoint(engine::Point(1, 1));
        touch_mark_->setVisible(false);
        addChild(touch_mark_);
    }
    // Runs on the layer, not on the label or the mark, so the step becomes ready even if neither
    // could be created.
    runAction(engine::Sequence::create(engine::DelayTime::create(kTouchMarkAfter),
                                       engine::CallFunc::create([this] { ShowNextText(); }), nullptr));
}

void TutorialLayer::ShowNextText() {
    // A step cleared since this text was added leaves no touch mark to show.
    if (touch_mark_) {
        // Asks the box where it is now. Box moves take 0.3 s at most and this runs after 0.5 s, so
        // the box has arrived: after a move to 400 the mark's top edge is at 390.
        const float pandaY = panda_box_ ? panda_box_->getPositionY() : static_cast<float>(panda_y_);
        touch_mark_->setPosition(engine::Point(kTouchMarkX, pandaY - kTouchMarkBelowPanda));
        touch_mark_->setVisible(true);
    }
    // Outside the check above on purpose: if a missing mark kept the flag down, later steps would
    // refuse every tap.
    ready_ = true;
}

// --- the step interpreter ---------------------------------------------------------------------

bool TutorialLayer::runRow(const StepRow& row) {
    // A refusal changes nothing on the layer. Callers with more to do, such as changing the scene,
    // must do it only when runRow returns true.
    if (row.checkReady && !ready_) return false;
    current_step_ = row.name;
    if (row.clear) clearAll();
    for (const NullBox& hole : row.holes) makeNullBox(hole.x1, hole.y1, hole.x2, hole.y2);
    if (row.dark) setBackground(kMaskOpacity);
    if (row.picture.image) {
        if (engine::Sprite* picture = engine::Sprite::create(row.picture.image)) {
            picture->setAnchorPoint(engine::Point(0, 0));
            picture->setPosition(engine::Point(row.picture.x, row.picture.y));
            addChild(picture);
        }
    }
    if (row.panda.from >= 0) setPandaBox(row.panda.from);
    addPointer(row);
    // Stores the end height even if there is no box to move, so that the touch mark still ends up
    // in the right place.
    if (row.panda.seconds > 0) {
        panda_y_ = row.panda.to;
        if (panda_box_)
            panda_box_->runAction(engine::MoveTo::create(row.panda.seconds, engine::Point(0, row.panda.to)));
    }
    // A row without text has nothing to wait for.
    if (row.text.number == 0) ready_ = true;
    if (row.button == Button::kLock) setScreenButton(nullptr, kWhole.x1, kWhole.y1, kWhole.x2, kWhole.y2);
    if (row.button == Button::kRect)
        setScreenButton(row.next, row.rect.x1, row.rect.y1, row.rect.x2, row.rect.y2);
    // Comes after the panda box, which becomes the text's parent. The button already exists by
    // now, but a next step that checks the flag refuses its taps until the text has come in.
    if (row.text.number != 0) {
        ready_ = false;
        AddTutorialText(row.text.number, row.text.x, row.text.y);
    }
    return true;
}

void TutorialLayer::addPointer(const StepRow& row) {
    if (row.pointer.kind == Pointer::kArrow)
        addArrow(row.pointer.x, row.pointer.y, row.pointer.rotation, kArrowScale);
    if (row.pointer.kind == Pointer::kFinger) addFinger(row.pointer.x, row.pointer.y, kFingerScale);
}

// Runs the first step once the delay is over. With lock set, dead buttons cover the screen
// meanwhile; the first step has to clear them away.
void TutorialLayer::startDelayed(float delay, engine::CallFuncSelector first, bool lock) {
    if (lock) setScreenButton(nullptr, kWhole.x1, kWhole.y1, kWhole.x2, kWhole.y2);
    runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                       engine::CallFunc::create([this, first] { (this->*first)(); }),
                                       nullptr));
}

namespace {

// The same cast as Select, for steps that take no sender and are started by a timer or another
// callback.
engine::CallFuncSelector Call(void (TutorialLayer::*step)()) {
    return static_cast<engine::CallFuncSelector>(step);
}

}  // namespace

// --- entry points ---------------------------------------------------------------------------

void TutorialLayer::startPlayA() {
    started_ = "PlayA";
    // Holds the game before the delay begins, so that nothing moves on behind the first texts;
    // PlayAStep3 resumes it.
    GameLogic::instance()->Pause();
    startDelayed(kFirstGameStartDelay, Call(&TutorialLayer::PlayAStep1), false);
}

// The button works during the three seconds before the finger appears. For that ready_ has to be
// true already, since ProgrssTutorial checks it, and no lock is asked for, as it would be laid
// over the button.
void TutorialLayer::startResultA() {
    started_ = "ResultA";
    ready_ = true;
    setScreenButton(Select(&TutorialLayer::ProgrssTutorial), kResultButton.x1, kResultButton.y1,
                    kResultButton.x2, kResultButton.y2);
    startDelayed(kResultADelay, Call(&TutorialLayer::ResultAStep1), false);
}

void TutorialLayer::startResultB() {
    started_ = "ResultB";
    startDelayed(kResultBDelay, Call(&TutorialLayer::ResultBStep1));
}

// Works like startResultA: the button is live at once and the finger follows after 3.5 seconds.
void TutorialLayer::startLevelupA() {
    started_ = "LevelupA";
    ready_ = true;
    setScreenButton(Select(&TutorialLayer::ProgrssTutorial), kLevelupButton.x1, kLevelupButton.y1,
                    kLevelupButton.x2, kLevelupButton.y2);
    startDelayed(kLevelupADelay, Call(&TutorialLayer::LevelupAStep1), false);
}

void TutorialLayer::startRankViewA() {
    started_ = "RankViewA";
    startDelayed(kViewDelay, Call(&TutorialLayer::RankviewAStep1));
}

void TutorialLayer::startRankViewB() {
    started_ = "RankViewB";
    startDelayed(kViewDelay, Call(&TutorialLayer::RankviewBStep1));
}

void TutorialLayer::startRankViewC() {
    started_ = "RankViewC";
    startDelayed(kViewDelay, Call(&TutorialLayer::RankviewCStep1));
}

void TutorialLayer::startRankViewD() {
    started_ = "RankViewD";
    startDelayed(kViewDelay, Call(&TutorialLayer::RankviewDStep1));
}

void TutorialLayer::startRankupA() {
    started_ = "RankupA";
    startDelayed(kRankupADelay, Call(&TutorialLayer::RankupAStep1));
}

void TutorialLayer::startRankupB() {
    started_ = "RankupB";
    startDelayed(kRankupBDelay, Call(&TutorialLayer::RankupBStep1));
}

void TutorialLayer::startHighScoreA() {
    started_ = "HighScoreA";
    startDelayed(kHighScoreDelay, Call(&TutorialLayer::HighscoreAStep1));
}

void TutorialLayer::startHighScoreB() {
    started_ = "HighScoreB";
    startDelayed(kHighScoreDelay, Call(&TutorialLayer::HighscoreBStep1));
}

void TutorialLayer::startItemViewA() {
    started_ = "ItemViewA";
    startDelayed(kViewDelay, Call(&TutorialLayer::ItemviewAStep1));
}

// The box is not used until step 3 starts its draw, so it has to exist until then. Null is
// accepted: step 4 is then started by the timer alone.
void TutorialLayer::startItemViewB(GashaSelectBox* gasha_box) {
    started_ = "ItemViewB";
    gasha_box_ = gasha_box;
    startDelayed(kViewDelay, Call(&TutorialLayer::ItemviewBStep1));
}

// Runs at once, without a delay or a lock.
void TutorialLayer::startSignup() {
    started_ = "Signup";
    runRow(kSignup);
}

void TutorialLayer::startHeartRunOut() {
    started_ = "HeartRunOut";
    HeartRunOutStep1();
}

// Goes on with the chain after step 5 has led to the find-friend scene.
void TutorialLayer::progressHeartRunOut() {
    started_ = "HeartRunOut1";
    HeartRunOutStep6();
}

// Goes on once step 10 has led back to the ranking scene. Step 11 clears the layer first, so
// leftovers on it do no harm.
void TutorialLayer::progressHeartRunOut2() {
    started_ = "HeartRunOut2";
    HeartRunOutStep11();
}

// --- steps ----------------------------------------------------------------------------------

void TutorialLayer::ProgrssTutorial(engine::Ref*) {
    // The common end of many chains. A tap that comes before the text is ready is dropped, so the
    // tutorial doesn't move on by accident.
    if (runRow(kProgrss)) Tutorial::instance()->progressTutorial();
}

void TutorialLayer::PlayAStep1() {
    runRow(kPlayA1);
}

void TutorialLayer::PlayAStep2(engine::Ref*) {
    runRow(kPlayA2);
}

// Starts the free play: the layer is emptied so the game gets the touches, the pause from
// startPlayA is lifted, and PlayAStep4 then watches the game about 33 times a second.
void TutorialLayer::PlayAStep3(engine::Ref*) {
    if (!runRow(kPlayA3)) return;
    GameLogic* logic = GameLogic::instance();
    logic->GameStart();
    logic->Resume();
    SoundSystem::ToggleSoundGamePlay(SOUND_PLAY);
    GameEffect::FocusAction();
    // Both counters start again together; an old value in either would end the play too early or
    // hide new pops from the tick.
    Tutorial::instance()->resetCount();
    seen_count_ = 0;
    ready_ = true;
    schedule(static_cast<engine::ScheduleSelector>(&TutorialLayer::PlayAStep4), kFirstGameTick);
}

// Polls for the end of free play. Each tick that finds a higher count calls FocusAction again,
// unless the count is now above 5. If it goes from 4 to 6 within one tick, play ends right there.
void TutorialLayer::PlayAStep4(float) {
    const int count = Tutorial::instance()->count();
    if (count > seen_count_) {
        seen_count_ = count;
        if (seen_count_ > kFirstGamePops) {
            // Must be unscheduled before the ending starts, or the next tick would run it again.
            unschedule(static_cast<engine::ScheduleSelector>(&TutorialLayer::PlayAStep4));
            PlayAStep5();
            // The time check of this tick must not run the ending a second time.
            return;
        }
        GameEffect::FocusAction();
    }
    // Ends the play for a player who pops too little. It is tested on each tick that gets this
    // far, whether or not the count has changed.
    if (GameLogic::instance()->current_time() > kFirstGameTimeLimitMs) {
        unschedule(static_cast<engine::ScheduleSelector>(&TutorialLayer::PlayAStep4));
        PlayAStep5();
    }
}

// Both ways out of the free play meet here. The game is paused before the text covers it.
void TutorialLayer::PlayAStep5() {
    GameLogic::instance()->Pause();
    runRow(kPlayA5);
}

// Tells Tutorial to move on only if the tap was accepted, so an early tap can't skip the closing
// text.
void TutorialLayer::PlayAStep6(engine::Ref*) {
    if (runRow(kPlayA6)) Tutorial::instance()->progressTutorial();
}

void TutorialLayer::ResultAStep1() {
    runRow(kResultA1);
}

void TutorialLayer::ResultBStep1() {
    runRow(kResultB1);
}

void TutorialLayer::LevelupAStep1() {
    runRow(kLevelupA1);
}

void TutorialLayer::RankviewAStep1() {
    runRow(kRankviewA1);
}

void TutorialLayer::RankviewAStep2(engine::Ref*) {
    runRow(kRankviewA2);
}

void TutorialLayer::RankviewAStep3(engine::Ref*) {
    runRow(kRankviewA3);
}

void TutorialLayer::RankviewBStep1() {
    runRow(kRankviewB1);
}

void TutorialLayer::RankviewBStep2(engine::Ref*) {
    runRow(kRankviewB2);
}

void TutorialLayer::RankviewBStep3(engine::Ref*) {
    runRow(kRankviewB3);
}

void TutorialLayer::RankviewCStep1() {
    runRow(kRankviewC1);
}

void TutorialLayer::RankviewDStep1() {
    runRow(kRankviewD1);
}

void TutorialLayer::RankupAStep1() {
    runRow(kRankupA1);
}

void TutorialLayer::RankupAStep2(engine::Ref*) {
    runRow(kRankupA2);
}

void TutorialLayer::RankupBStep1() {
    runRow(kRankupB1);
}

void TutorialLayer::HighscoreAStep1() {
    runRow(kHighscoreA1);
}

// Follows step 1 of both the A and the B chain.
void TutorialLayer::HighscoreAStep2(engine::Ref*) {
    runRow(kHighscoreA2);
}

void TutorialLayer::HighscoreBStep1() {
    runRow(kHighscoreB1);
}

void TutorialLayer::ItemviewAStep1() {
    runRow(kItemviewA1);
}

void TutorialLayer::ItemviewAStep2(engine::Ref*) {
    runRow(kItemviewA2);
}

void TutorialLayer::ItemviewAStep3(engine::Ref*) {
    runRow(kItemviewA3);
}

void TutorialLayer::ItemviewAStep4(engine::Ref*) {
    if (runRow(kItemviewA4)) Tutorial::instance()->progressTutorial();
}

void TutorialLayer::ItemviewBStep1() {
    runRow(kItemviewB1);
}

void TutorialLayer::ItemviewBStep2(engine::Ref*) {
    runRow(kItemviewB2);
}

// Locks the screen, then starts the draw. The tapped button is gone once the row has run, so a
// second tap can't start another draw.
void TutorialLayer::ItemviewBStep3(engine::Ref*) {
    if (!runRow(kItemviewB3)) return;
    // Two triggers for step 4: the box's end of draw and this layer's own timer.
    if (gasha_box_)
        gasha_box_->StartGasha(engine::CallFunc::create(this, Call(&TutorialLayer::ItemviewBStep4)));
    runAction(engine::Sequence::create(engine::DelayTime::create(kGashaDrawSeconds),
                                       engine::CallFunc::create([this] { ItemviewBStep4(); }), nullptr));
}

// The first trigger finds ready_ true and shows the text, which lowers the flag. If the other
// trigger comes within the next half second, it is refused and the step isn't built twice.
void TutorialLayer::ItemviewBStep4() {
    runRow(kItemviewB4);
}

// Unlike most last steps this one doesn't call Tutorial: the form still has to be filled in.
void TutorialLayer::SignupProgress(engine::Ref*) {
    runRow(kSignupProgress);
}

void TutorialLayer::HeartRunOutStep1() {
    runRow(kHeart1);
}

void TutorialLayer::HeartRunOutStep2(engine::Ref*) {
    runRow(kHeart2);
}

void TutorialLayer::HeartRunOutStep3(engine::Ref*) {
    runRow(kHeart3);
}

void TutorialLayer::HeartRunOutStep4(engine::Ref*) {
    runRow(kHeart4);
}

// Leaves for the find-friend scene, where progressHeartRunOut takes over.
void TutorialLayer::HeartRunOutStep5(engine::Ref*) {
    if (runRow(kHeart5)) SceneManager::instance()->ChangeScene(SCENE_FIND_FRIEND);
}

void TutorialLayer::HeartRunOutStep6() {
    runRow(kHeart6);
}

void TutorialLayer::HeartRunOutStep7(engine::Ref*) {
    runRow(kHeart7);
}

void TutorialLayer::HeartRunOutStep8(engine::Ref*) {
    runRow(kHeart8);
}

void TutorialLayer::HeartRunOutStep9(engine::Ref*) {
    runRow(kHeart9);
}

void TutorialLayer::HeartRunOutStep10(engine::Ref*) {
    if (!runRow(kHeart10)) return;
    // Recorded before the scene change is asked for, so the progress is already stored when the
    // ranking scene is set up.
    Tutorial::instance()->setEnergyRunOutProgress();
    SceneManager::instance()->ChangeScene(SCENE_RANKING);
}

void TutorialLayer::HeartRunOutStep11() {
    runRow(kHeart11);
}

void TutorialLayer::HeartRunOutStep12(engine::Ref*) {
    runRow(kHeart12);
}

void TutorialLayer::HeartRunOutStep13(engine::Ref*) {
    runRow(kHeart13);
}

void TutorialLayer::HeartRunOutStep14(engine::Ref*) {
    runRow(kHeart14);
}

void TutorialLayer::HeartRunOutStep15(engine::Ref*) {
    runRow(kHeart15);
}

// The end of the whole out-of-hearts chain, reported to Tutorial by its own call instead of
// progressTutorial.
void TutorialLayer::HeartRunOutStep16(engine::Ref*) {
    if (runRow(kHeart16)) Tutorial::instance()->setEnergyRunOut();
}
