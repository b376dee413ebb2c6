/*
 * Plays the board's part of the panda ending as one action sequence run on the board, with this
 * node as the target of the timed steps. Creation notes the type and cell of the non-normal
 * jewels, then queues the shake, the fall at 3.08 s, the refill at 4.03 s and the end of the game
 * at 5.63 s. The notes sit in a file-wide list shared by the effects, so a new start discards what
 * an earlier one kept. They hold no jewel pointers, which lets them outlast the old jewels.
 */
#include "play/PandaCoinEffect.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "play/GameLogic.h"
#include "play/JewelNode.h"
#include "play/JewelTableLayer.h"
#include "shell/RandomWrapper.h"

namespace {

// Emptied at each use.
std::vector<JewelKeeper> keeped_special_block_list;

const float kShakeAfter = 2.7f;
const int kShakeMoves = 12;
const float kShakeX = 7;
const float kShakeMoveSeconds = 0.03f;
const float kShakeBackSeconds = 0.02f;
const float kFillAfter = 0.95f;
const float kBoomAfter = 0.6f;
const float kFinishAfter = 1.0f;
const float kFallDistance = 3000;
const float kFallSpan = 1.5f;
const float kRiseSpan = 0.4f;
const float kMinSeconds = 0.2f;
const float kLaterBy = 0.1f;
const int kRowBase = 10;
const float kRowDivisor = 17;

// The time of a jewel's move: higher rows take longer, never less than the row below plus 0.1 s.
float MoveSeconds(int y, float span, float below) {
    // Row 0 with span 1.5 and a draw of 100 gives 10 * 1.5 / 17 + 0.2, about 1.08 s; a draw of 50
    // gives about 0.64 s.
    const float d =
        (y + kRowBase) * span / kRowDivisor * static_cast<float>(Rand(50, 100)) / 100 + kMinSeconds;
    // A time no longer than the one below is replaced: below 0.9 and d 0.85 give 1.0, while d 0.95
    // stays. Times so rise strictly up a column, and since its jewels start together and cover the
    // same distance, an upper one cannot overtake a lower one.
    return below >= d ? below + kLaterBy : d;
}

engine::CallFunc* Step(PandaCoinEffect* effect, void (PandaCoinEffect::*step)()) {
    return engine::CallFunc::create(effect, static_cast<engine::CallFuncSelector>(step));
}

}  // namespace

PandaCoinEffect* PandaCoinEffect::create(JewelTableLayer* board) {
    PandaCoinEffect* effect = engine::createWith<PandaCoinEffect>(&PandaCoinEffect::init, board);
    if (effect) effect->PandaCoinZoltAction();
    return effect;
}

bool PandaCoinEffect::init(JewelTableLayer* board) {
    // The timed steps use the board unchecked, so a null one is refused here.
    if (!Node::init() || !board) return false;
    board_ = board;
    return true;
}

const std::vector<JewelKeeper>& PandaCoinEffect::kept() {
    return keeped_special_block_list;
}

void PandaCoinEffect::PandaCoinZoltAction() {
    keeped_special_block_list.clear();
    for (int x = 0; x < kBoardSide; ++x)
        for (int y = 0; y < kBoardSide; ++y)
            if (JewelNode* jewel = board_->GetJewelNode(x, y); jewel && !jewel->IsNormalBlock())
                keeped_special_block_list.push_back({jewel->type(), x, y});
    const engine::Point p = board_->getPosition();
    std::vector<engine::FiniteTimeAction*> steps{engine::DelayTime::create(kShakeAfter)};
    // The x targets are absolute, 7 and -7 in turn, and the twelfth move ends on -7, so one more
    // move has to bring the board back to p.
    for (int i = 0; i < kShakeMoves; ++i)
        steps.push_back(
            engine::MoveTo::create(kShakeMoveSeconds, engine::Point(i % 2 == 0 ? kShakeX : -kShakeX, p.y)));
    steps.push_back(engine::MoveTo::create(kShakeBackSeconds, p));
    steps.push_back(Step(this, &PandaCoinEffect::DropJewelForPandaCoinZolt));
    steps.push_back(engine::DelayTime::create(kFillAfter));
    steps.push_back(Step(this, &PandaCoinEffect::FillJewelForPandaCoinZolt));
    steps.push_back(engine::DelayTime::create(kBoomAfter));
    steps.push_back(Step(this, &PandaCoinEffect::PandaCoinBoomSoundPlay));
    steps.push_back(engine::DelayTime::create(kFinishAfter));
    steps.push_back(Step(this, &PandaCoinEffect::PandaCoinEffectFinished));
    board_->runAction(engine::Sequence::createWithArray(steps));
}

void PandaCoinEffect::DropJewelForPandaCoinZolt() {
    for (int x = 0; x < kBoardSide; ++x) {
        float a = 0;
        for (int y = 0; y < kBoardSide; ++y) {
            const float d = MoveSeconds(y, kFallSpan, a);
            // Stored before the empty-cell test, so a gap still counts in the times of the rows
            // above it.
            a = d;
            JewelNode* jewel = board_->GetJewelNode(x, y);
            if (!jewel) continue;
            const engine::Point away =
                JewelTableLayer::CalcJewelPosition(x, y) - engine::Point(0, kFallDistance);
            jewel->runAction(
                engine::Sequence::create(engine::MoveTo::create(d, away), engine::Hide::create()));
        }
    }
}

void PandaCoinEffect::FillJewelForPandaCoinZolt() {
    board_->DeleteAllJewelNode();
    for (int x = 0; x < kBoardSide; ++x) {
        float a = 0;
        for (int y = 0; y < kBoardSide; ++y) {
            JewelNode* jewel = board_->CreateNewRandomJewelNode(x, y);
            const float d = MoveSeconds(y, kRiseSpan, a);
            a = d;
            if (!jewel) continue;
            // Creating a jewel does not enter it in the grid, and the restore below looks jewels
            // up there.
            board_->SetJewelNode(x, y, jewel);
            const engine::Point cell = JewelTableLayer::CalcJewelPosition(x, y);
            jewel->setPosition(cell + engine::Point(0, kFallDistance));
            jewel->runAction(engine::MoveTo::create(d, cell));
        }
    }
    // Restoring changes the type of the new jewel in the noted cell, so it must follow the refill
    // and come before the table check.
    for (const JewelKeeper& keeper : keeped_special_block_list)
        if (JewelNode* jewel = board_->GetJewelNode(keeper.x, keeper.y)) jewel->set_type(keeper.type);
    keeped_special_block_list.clear();
    GameLogic::instance()->CheckTable();
}

void PandaCoinEffect::PandaCoinEffectFinished() {
    GameLogic::instance()->FinishPandaZolt();
}
