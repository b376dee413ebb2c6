/*
 * Applies one level-up to the player model and then shows it. init changes the records first,
 * builds the panels and their numbers, fills the numbers from the updated model and starts a timed
 * entrance. The gold amount is settled in the constructor, so the amount credited and the amount
 * displayed are the same value. Creating the layer is what levels the player up, so it should be
 * created once for each level-up earned. While the tutorial is active, both buttons do nothing.
 */
#include "lobby/LevelUpLayer.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/render/Sprite.h"
#include "entry/TutorialLayer.h"
#include "lobby/LevelTables.h"
#include "lobby/LobbyPlace.h"
#include "lobby/ResultChain.h"
#include "play/GameLogic.h"
#include "play/LevelBonus.h"
#include "shell/Migration.h"
#include "shell/SceneManager.h"
#include "shell/SoundSystem.h"
#include "shell/Tutorial.h"
#include "shell/UserInfo.h"
#include "widgets/CommonBoxNode.h"
#include "widgets/NumberNode.h"
#include "widgets/Place.h"

namespace {

const engine::Point kOrigin(0, 0);
const engine::Point kCentre(0.5f, 0.5f);
const engine::Point kBottomCentre(0.5f, 0);
const LobbyLook kBackground{"back_normal.jpg", kOrigin, kOrigin};
const LobbyLook kLight{"level_up/light_bg.png", kCentre, {320, 480}};
const LobbyLook kCloud{"level_up/cloud_bg.png", kCentre, {317, 530}};
const LobbyLook kTitle{"level_up/level_up_title.png", kBottomCentre, {298, 672}};
const LobbyLook kStar{"level_up/level_star_bg.png", kCentre, {329, 574}};
const engine::Point kLevelAt(110, 20);
const LobbyLook kScoreBonus{"level_up/score_bonus.png", {0.7f, 0.5f}, {300, 416}};
const engine::Point kPercentAt(330, 12);

const engine::Size kInnerBoxSize(530, 222);
const engine::Point kInnerBoxAt(321, 253);
const LobbyLook kReward{"level_up/reward.png", kOrigin, {69, 81}};
const engine::Size kUpperFrameSize(316, 65);
const engine::Point kUpperFrameAt(183, 129);
const engine::Size kLowerFrameSize(316, 100);
const engine::Point kLowerFrameAt(183, 24);
const LobbyLook kRewardIcon{"level_up/reward_icon.png", kOrigin, {215, 36}};
const engine::Point kGoldAt(417, 145);

const char* const kMarks = "level_up/number_mark.png";
const engine::Rect kPercentPrefix(0, 14, 31, 37);
const float kPercentPrefixRaise = 2;
const engine::Rect kPercentPostfix(37, 0, 47, 51);
const float kPercentPostfixRaise = -4;
const engine::Rect kGoldPrefix(85, 28, 19, 23);
const float kGoldPrefixRaise = 5;

const char* const kButtons = "common/btn_ok_result.png";
const ButtonLook kOkButton{{kButtons, {0, 0, 263, 87}, {274, 0, 268, 87}}, {kBottomCentre, {185, 20}}};
const ButtonLook kShareButton{{kButtons, {0, 90, 263, 86}, {274, 90, 263, 86}}, {kBottomCentre, {455, 20}}};

const float kCloudFadeSeconds = 0.5f;
const float kCloudGrowSeconds = 0.1f;
const float kCloudStartScale = 0.2f;
const float kTitleAt = 0.5f;
const float kTitleSeconds = 1.0f;
const float kBonusAt = 1.0f;
const float kBonusSeconds = 1.0f;
const float kBoxAt = 1.5f;
const float kBoxSeconds = 0.9f;

const int kTutorialStep = 4;

}  // namespace

LevelUpLayer* LevelUpLayer::create() {
    return engine::createDefault<LevelUpLayer>();
}

// LevelUpBonusGold gives 10 for channel 3 and 1 for any other.
LevelUpLayer::LevelUpLayer()
    : bonus_gold_(static_cast<unsigned>(LevelUpBonusGold(Migration::GetPGChannel()))) {}

// Doesn't test whether the experience suffices; that must be settled before the screen is opened,
// as ReachesLevelUp does. A missing game or user record skips just its own part.
void LevelUpLayer::LevelUp(unsigned bonusGold) {
    UserInfo* model = UserInfo::instance();
    if (bi::GameInfo* game = model->game_info()) {
        // The experience has to be reduced before the level changes, because LevelExp looks up the
        // level being left. At level 5 with 1150 experience, 1100 comes off and the player reaches
        // level 6 with 50.
        game->set_exp(game->exp() - LevelExp(game->level()));
        game->set_level(game->level() + 1);
        // Hearts of 5 or more are left untouched; 4 or fewer go through IncreaseHeart.
        if (game->heart() <= kLevelUpHeartLimit) model->IncreaseHeart(kLevelUpHearts);
    }
    if (bi::UserInfo* user = model->user_info())
        user->set_cash(user->cash() + static_cast<int32_t>(bonusGold));
}

bool LevelUpLayer::init() {
    if (!Layer::init()) return false;
    // Comes after the base init, so a failure there leaves the model unchanged, and before the
    // level is read below, so the screen shows the new level.
    LevelUp(bonus_gold_);
    BackgroundInit();
    InnerBoxInit();
    ButtonInit();
    SoundSystem::PlaySoundSceneLevelup();
    const bi::GameInfo* game = UserInfo::instance()->game_info();
    const int32_t level = game ? game->level() : 0;
    // The setters skip a number that doesn't exist, so they have to come after BackgroundInit and
    // InnerBoxInit, which create the numbers.
    SetLevel(static_cast<unsigned>(level));
    SetBonusScorePercent(static_cast<unsigned>(LevelBonusPercent(level)));
    SetBonusGold(bonus_gold_);
    StartAnimation();
    Tutorial* tutorial = Tutorial::instance();
    if (tutorial->state() && tutorial->step() == kTutorialStep) {
        if (TutorialLayer* overlay = AddTutorialOverlay(this)) overlay->startLevelupA();
    }
    return true;
}

void LevelUpLayer::BackgroundInit() {
    AddLobbySprite(this, kBackground);
    light_ = AddLobbySprite(this, kLight);
    cloud_ = AddLobbySprite(this, kCloud);
    title_ = AddLobbySprite(this, kTitle);
    star_ = AddLobbySprite(this, kStar);
    // The number is a child of the star, as the percentage is of its panel, so hiding or scaling
    // the parent in StartAnimation takes the number along.
    if (star_) level_number_ = PlaceNode(star_, NumberNode::create(), Placement{kBottomCentre, kLevelAt});
    score_bonus_ = AddLobbySprite(this, kScoreBonus);
    if (score_bonus_) {
        percent_number_ = PlaceNode(score_bonus_, NumberNode::create(), Placement{kOrigin, kPercentAt});
        if (percent_number_) {
            percent_number_->SetPrefixImage(engine::Sprite::create(kMarks, kPercentPrefix),
                                            kPercentPrefixRaise);
            percent_number_->SetPostfixImage(engine::Sprite::create(kMarks, kPercentPostfix),
                                             kPercentPostfixRaise);
        }
    }
}

void LevelUpLayer::InnerBoxInit() {
    inner_box_ = CommonBoxNode::create(BOX_TYPE_DEFAULT, kInnerBoxSize.width, kInnerBoxSize.height);
    if (!inner_box_) return;
    PlaceNode(this, inner_box_, Placement{kCentre, kInnerBoxAt});
    AddLobbySprite(inner_box_, kReward);
    PlaceNode(inner_box_,
              CommonBoxNode::create(BOX_TYPE_INNER, kUpperFrameSize.width, kUpperFrameSize.height),
              Placement{kOrigin, kUpperFrameAt});
    PlaceNode(inner_box_,
              CommonBoxNode::create(BOX_TYPE_INNER, kLowerFrameSize.width, kLowerFrameSize.height),
              Placement{kOrigin, kLowerFrameAt});
    AddLobbySprite(inner_box_, kRewardIcon);
    // Anchored at its right edge, so a second digit extends to the left: 1 and 10 both end at x
    // 417.
    gold_number_ = PlaceNode(inner_box_, NumberNode::create(), Placement{engine::Point(1, 0), kGoldAt});
    if (gold_number_)
        gold_number_->SetPrefixImage(engine::Sprite::create(kMarks, kGoldPrefix), kGoldPrefixRaise);
}

void LevelUpLayer::ButtonInit() {
    PlaceButton(this, kOkButton, this, static_cast<engine::MenuSelector>(&LevelUpLayer::OKButtonClick));
    PlaceButton(this, kShareButton, this, static_cast<engine::MenuSelector>(&LevelUpLayer::ShareButtonClick));
}

void LevelUpLayer::SetLevel(unsigned level) {
    if (level_number_) level_number_->SetNumber(NUMBER_TYPE_2, level, false);
}

void LevelUpLayer::SetBonusScorePercent(unsigned percent) {
    if (percent_number_) percent_number_->SetNumber(NUMBER_TYPE_5, percent, false);
}

void LevelUpLayer::SetBonusGold(unsigned gold) {
    if (gold_number_) gold_number_->SetNumber(NUMBER_TYPE_6, gold, false);
}

// Hides the five pieces it animates, then reveals them in overlapping steps: cloud at once, title
// and star at 0.5 seconds, score bonus at 1.0, box at 1.5. With 0.9 seconds for its effect, the
// box finishes last, at 2.4.
void LevelUpLayer::StartAnimation() {
    // The casts give the list one element type, as the box isn't declared as a Sprite.
    for (engine::Node* node : {static_cast<engine::Node*>(cloud_), static_cast<engine::Node*>(title_),
                               static_cast<engine::Node*>(star_), static_cast<engine::Node*>(score_bonus_),
                               static_cast<engine::Node*>(inner_box_)})
        if (node) node->setVisible(false);
    TurnLightForever(light_);
    if (cloud_) {
        cloud_->runAction(engine::FadeIn::create(kCloudFadeSeconds));
        // Runs beside the fade. Shrinking to 0.2 takes no time and precedes Show, so the cloud
        // doesn't appear at full size before growing back within 0.1 seconds.
        cloud_->runAction(
            engine::Sequence::create(engine::ScaleTo::create(0, kCloudStartScale), engine::Show::create(),
                                     engine::ScaleTo::create(kCloudGrowSeconds, 1.0f), nullptr));
    }
    engine::Node* title = title_;
    engine::Node* star = star_;
    engine::Node* bonus = score_bonus_;
    engine::Node* box = inner_box_;
    RunAfter(this, kTitleAt, [title, star] {
        if (title) ScaleAndFadeInBBoing(title, kTitleSeconds);
        if (star) ScaleAndFadeInWithElasticOut(star, kTitleSeconds);
    });
    RunAfter(this, kBonusAt, [bonus] {
        if (bonus) ScaleAndFadeInWithElasticOut(bonus, kBonusSeconds);
    });
    RunAfter(this, kBoxAt, [box] {
        if (box) ScaleAndFadeInWithCustomize(box, kBoxSeconds);
    });
    AddFirework(this);
}

void LevelUpLayer::OKButtonClick(engine::Ref*) {
    if (Tutorial::instance()->state()) return;
    // The target is chosen at the click, from GameLogic's flag at that time.
    SceneManager::instance()->ChangeScene(GameLogic::instance()->is_rank_up() ? SCENE_RANK_UP
                                                                              : SCENE_GAME_READY);
}

void LevelUpLayer::ShareButtonClick(engine::Ref*) {
    if (Tutorial::instance()->state()) return;
    SendResultShareMessage();
}
