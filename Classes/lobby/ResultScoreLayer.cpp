/*
 * Shows the score of a finished game and credits its rewards to the player's data. The credit
 * happens in SetScore as the screen opens, not on the OK button; the timed animations that follow
 * only display it. Reward numbers and icons appear first, then the icons fly up and the header
 * counts to the new values. OK finally picks the next scene from the experience already credited.
 * In the tutorial, fixed values replace the credit and both buttons do nothing.
 */
#include "lobby/ResultScoreLayer.h"

#include "CreateDovraObject.h"
#include "SwfAni.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/nodes/Menu.h"
#include "engine/render/Sprite.h"
#include "entry/TutorialLayer.h"
#include "lobby/HeaderMenuLayer.h"
#include "lobby/LevelTables.h"
#include "lobby/LobbyPlace.h"
#include "lobby/ResultChain.h"
#include "play/GameLogic.h"
#include "shell/SceneManager.h"
#include "shell/Tutorial.h"
#include "shell/UserInfo.h"
#include "widgets/CommonBoxNode.h"
#include "widgets/NumberNode.h"
#include "widgets/Place.h"

namespace {

const engine::Point kOrigin(0, 0);
// Numbers anchored at their right edge grow to the left, so short and long values end at the same
// x.
const engine::Point kBottomRight(1, 0);
const LobbyLook kBackground{"back_normal.jpg", kOrigin, kOrigin};
const engine::Size kBoxSize(535, 663);
const engine::Point kBoxAt(52, 150);
const LobbyLook kBoxImages[] = {
    {"text/text_score_result.png", kOrigin, {160, 568}},
    {"game/ui_result_bg2.png", kOrigin, {31, 142}},
    {"text/text_bonus_result.png", kOrigin, {190, 374}},
};
const char* const kPandaAnimation = "ani/panda_result.swf";
const engine::Point kPandaAt(-40, 62);
const engine::Point kScoreAt(480, 463);
const engine::Point kBonusAt(488, 378);
const engine::Point kExpAt(467, 267);
const engine::Point kJuksoonAt(467, 195);
// The menu cancels the box's position, so the buttons sit at screen positions.
const engine::Point kMenuAt(-52, -150);
// Screen (95, 174) is (43, 24) inside the box at (52, 150). If the box moves, kMenuAt has to
// change with it or the buttons move too.
const ButtonLook kShareButton{{"common/btn_result_share.png", {}, {}, "common/btn_result_share_selected.png"},
                              {kOrigin, {95, 174}}};
const ButtonLook kOkButton{{"common/btn_result_ok.png", {}, {}, "common/btn_result_ok_selected.png"},
                           {kOrigin, {338, 174}}};

const float kScoreCountSeconds = 0.5f;
const float kExpShowAt = 1.5f;
const float kJuksoonShowAt = 2.0f;
const float kHeaderExpAt = 3.0f;
const float kHeaderJuksoonAt = 3.5f;
const float kHeaderCountSeconds = 0.3f;
const char* const kExpIcon = "game/exp_icon.png";
// The icons are children of the layer, so these are screen positions, while the numbers are placed
// inside the box. The experience number at (467, 267) in the box ends at (519, 417) on screen, to
// the right of its icon at x 345.
const engine::Point kExpIconFrom(345, 438);
const engine::Point kExpIconTo(408, 908);
const char* const kJuksoonIcon = "game/juksoon_icon.png";
const engine::Point kJuksoonIconFrom(350, 359);
const engine::Point kJuksoonIconTo(230, 907);

// The icon flight, measured from the call.
const float kFlightStart = 0.5f;
// These times are added to the icon's own delay. For experience, delay 1.5, the flying copy
// appears at 2.0, fades from 2.4 to 2.5, and the copy at the target fades from 2.8 to 3.1.
const float kFlightSeconds = 1.0f;
const float kFlightHeight = 150;
const float kFlightEaseRate = 0.6f;
const float kFlightFadeAt = 0.9f;
const float kFlightFadeSeconds = 0.1f;
const float kFlightGrowAt = 2.0f;
const float kGrowSeconds = 0.3f;
const float kGrowScale = 2.0f;
const float kTargetFadeAt = 1.3f;
const float kTargetFadeSeconds = 0.3f;

// Maps a tutorial step to the score shown in place of the game's own.
struct TutorialScore {
    int step;
    unsigned score;
};
const int kTutorialFirstStep = 3;
const TutorialScore kTutorialScores[] = {{7, 89382}, {11, 99382}, {16, 135984}, {22, 378152}};

}  // namespace

ResultScoreLayer* ResultScoreLayer::create() {
    return engine::createDefault<ResultScoreLayer>();
}

bool ResultScoreLayer::init() {
    if (!Layer::init()) return false;
    // The number nodes and the header have to exist before SetScore, which skips the display of
    // any that is null but still credits the rewards.
    InitUI();
    GameLogic* game = GameLogic::instance();
    SetScore(game->score(false));
    SetBonusScore(static_cast<unsigned>(game->bonus_score()));
    Tutorial* tutorial = Tutorial::instance();
    if (!tutorial->state()) return true;
    TutorialLayer* overlay = AddTutorialOverlay(this);
    // The first step keeps the game's own score and starts a different overlay part from the later
    // steps.
    if (tutorial->step() == kTutorialFirstStep) {
        if (overlay) overlay->startResultA();
        return true;
    }
    for (const TutorialScore& row : kTutorialScores) {
        // At step 7 the score becomes 89382. A step without a row keeps the game's score, and its
        // overlay is added without being started.
        if (row.step != tutorial->step()) continue;
        // The second SetScore for this screen. It does not add a second reward, because in the
        // tutorial SetScore writes a fixed experience and leaves the money alone.
        SetScore(row.score);
        if (overlay) overlay->startResultB();
    }
    return true;
}

void ResultScoreLayer::InitUI() {
    AddLobbySprite(this, kBackground);
    box_ = CommonBoxNode::create(BOX_TYPE_DEFAULT, kBoxSize.width, kBoxSize.height);
    // Without the box there are no numbers, buttons or header; the other methods test these
    // pointers before use.
    if (!box_) return;
    PlaceNode(this, box_, Placement{kOrigin, kBoxAt});
    for (const LobbyLook& look : kBoxImages) AddLobbySprite(box_, look);
    panda_ = CreateDovraObject<SwfAni>(kPandaAnimation, true);
    PlaceNode(box_, panda_, Placement{kOrigin, kPandaAt});
    score_number_ = PlaceNode(box_, NumberNode::create(), Placement{kBottomRight, kScoreAt});
    bonus_number_ = PlaceNode(box_, NumberNode::create(), Placement{kBottomRight, kBonusAt});
    exp_number_ = PlaceNode(box_, NumberNode::create(), Placement{kBottomRight, kExpAt});
    juksoon_number_ = PlaceNode(box_, NumberNode::create(), Placement{kBottomRight, kJuksoonAt});
    if (engine::Menu* menu = AddLobbyMenu(box_)) {
        menu->setPosition(kMenuAt);
        const auto share = static_cast<engine::MenuSelector>(&ResultScoreLayer::ResultShareButtonCallback);
        const auto ok = static_cast<engine::MenuSelector>(&ResultScoreLayer::ResultOkButtonCallback);
        if (engine::Menu* m = MakeButtonMenu(kShareButton, this, share))
            PlaceNode(menu, m, Placement{kOrigin, kOrigin});
        if (engine::Menu* m = MakeButtonMenu(kOkButton, this, ok))
            PlaceNode(menu, m, Placement{kOrigin, kOrigin});
    }
    header_ = HeaderMenuLayer::create();
    if (header_) {
        header_->setHideAddBtn();
        header_->SetParentView(box_);
        addChild(header_);
    }
}

unsigned ResultScoreLayer::GetRewardExp(unsigned score) {
    return RewardExp(score);
}

unsigned ResultScoreLayer::GetRewardJuksoon(unsigned score) {
    return RewardJuksoon(score);
}

// Outside the tutorial each call adds the rewards to the model again, so it must run once per
// game. The rewards are worked out from the score passed in and kept for the display.
void ResultScoreLayer::SetScore(unsigned score) {
    reward_exp_ = GetRewardExp(score);
    reward_juksoon_ = GetRewardJuksoon(score);
    // Only experience and money change. The level stays as it was, which lets NextScene compare
    // the old level with the new experience.
    if (bi::GameInfo* game = UserInfo::instance()->game_info()) {
        if (Tutorial::instance()->state()) {
            game->set_exp(static_cast<int32_t>(kTutorialExp));
        } else {
            game->set_exp(game->exp() + static_cast<int32_t>(reward_exp_));
            game->set_money(game->money() + static_cast<int32_t>(reward_juksoon_));
        }
    }
    if (score_number_) score_number_->SetNumberAnimation(NUMBER_TYPE_1, kScoreCountSeconds, 0, score, true);
    for (NumberNode* number : {exp_number_, juksoon_number_}) {
        if (!number) continue;
        number->SetNumber(NUMBER_TYPE_4, number == exp_number_ ? reward_exp_ : reward_juksoon_, false);
        // Hidden until ShowRewardNumbers brings each one up together with its icon, at 1.5 and 2.0
        // seconds.
        number->setVisible(false);
    }
    EncryptedAnimation(kExpShowAt, kExpIcon, kExpIconFrom, kExpIconTo);
    EncryptedAnimation(kJuksoonShowAt, kJuksoonIcon, kJuksoonIconFrom, kJuksoonIconTo);
    ShowRewardNumbers();
    // Both header counts run on the layer's own clock, so they still happen when an icon is
    // missing and its flight is skipped.
    runAction(engine::Sequence::create(engine::DelayTime::create(kHeaderExpAt),
                                       ChildCall(this, &ResultScoreLayer::ExpPercentNumAnimation), nullptr));
    runAction(engine::Sequence::create(engine::DelayTime::create(kHeaderJuksoonAt),
                                       ChildCall(this, &ResultScoreLayer::JuksoonNumAnimation), nullptr));
}

void ResultScoreLayer::ShowRewardNumbers() {
    if (exp_number_)
        exp_number_->runAction(
            engine::Sequence::create(engine::DelayTime::create(kExpShowAt), engine::Show::create(), nullptr));
    if (juksoon_number_)
        juksoon_number_->runAction(engine::Sequence::create(engine::DelayTime::create(kJuksoonShowAt),
                                                            engine::Show::create(), nullptr));
}

void ResultScoreLayer::SetBonusScore(unsigned bonus) {
    if (bonus_number_) bonus_number_->SetNumber(NUMBER_TYPE_4, bonus, false);
}

// The header counts to what the model holds: outside the tutorial that is the credit just made,
// in the tutorial the fixed experience and the juksoon the player already had.
void ResultScoreLayer::ExpPercentNumAnimation() {
    if (header_) header_->SetExpPercentage(true, kHeaderCountSeconds);
}

void ResultScoreLayer::JuksoonNumAnimation() {
    const bi::GameInfo* game = UserInfo::instance()->game_info();
    // The money is read when the count starts, not when it was scheduled, so the header ends on
    // the model's value at that moment.
    if (header_ && game) header_->SetJuksoonNumber(game->money(), true, kHeaderCountSeconds);
}

// Uses three copies of one icon: one that appears beside the number, one that flies from there,
// and one at the target that grows as it fades. All are children of the layer, and each runs on
// its own actions from the same delay.
void ResultScoreLayer::EncryptedAnimation(float delay, const char* icon, const engine::Point& from,
                                          const engine::Point& to) {
    engine::Sprite* shown = engine::Sprite::create(icon);
    engine::Sprite* flying = engine::Sprite::create(icon);
    engine::Sprite* target = engine::Sprite::create(icon);
    // One sprite that cannot be made drops this whole flight, so no icon flies without its
    // counterpart.
    if (!shown || !flying || !target) return;
    for (engine::Sprite* s : {shown, flying, target}) {
        s->setVisible(false);
        s->setPosition(s == target ? to : from);
        addChild(s);
    }
    shown->runAction(
        engine::Sequence::create(engine::DelayTime::create(delay), engine::Show::create(), nullptr));
    // The three sequences on this sprite run side by side, each with its own delay from the call;
    // the fade therefore begins while the jump is still under way.
    flying->runAction(engine::Sequence::create(
        engine::DelayTime::create(delay + kFlightStart), engine::Show::create(),
        engine::EaseIn::create(engine::JumpTo::create(kFlightSeconds, to, kFlightHeight, 1), kFlightEaseRate),
        nullptr));
    flying->runAction(engine::Sequence::create(engine::DelayTime::create(delay + kFlightFadeAt),
                                               engine::FadeOut::create(kFlightFadeSeconds), nullptr));
    flying->runAction(engine::Sequence::create(engine::DelayTime::create(delay + kFlightGrowAt),
                                               engine::ScaleTo::create(kGrowSeconds, kGrowScale), nullptr));
    target->setVisible(true);
    target->runAction(engine::Sequence::create(
        engine::DelayTime::create(delay + kTargetFadeAt),
        engine::Spawn::create(engine::FadeOut::create(kTargetFadeSeconds),
                              engine::ScaleTo::create(kGrowSeconds, kGrowScale), nullptr),
        nullptr));
}

// A level-up comes before a rank-up: when both apply, this returns the level-up scene and the
// rank-up is not considered here.
int ResultScoreLayer::NextScene(int32_t level, int32_t exp, bool rankUp) {
    if (ReachesLevelUp(level, exp)) return SCENE_LEVEL_UP;
    return rankUp ? SCENE_RANK_UP : SCENE_GAME_READY;
}

void ResultScoreLayer::ResultOkButtonCallback(engine::Ref*) {
    if (Tutorial::instance()->state()) return;
    // The pointer is cleared with the removal, so another tap before the scene changes does not
    // touch the removed animation.
    if (panda_) {
        panda_->removeFromParentAndCleanup(true);
        panda_ = nullptr;
    }
    const bi::GameInfo* game = UserInfo::instance()->game_info();
    const int next =
        NextScene(game ? game->level() : 0, game ? game->exp() : 0, GameLogic::instance()->is_rank_up());
    SceneManager::instance()->ChangeScene(static_cast<SceneType>(next));
}

void ResultScoreLayer::ResultShareButtonCallback(engine::Ref*) {
    if (Tutorial::instance()->state()) return;
    SendResultShareMessage();
}
