/*
 * Holds the board as a grid of jewel pointers beside the layer's child list: the children keep the
 * jewels alive and drawn, while the grid says which jewel lies in which cell. The two must change
 * together, and a jewel's own x and y must match its grid cell. A tap is turned into a cell and
 * passed to the game logic; the group removal empties cells, and the dropping refills them from
 * above. Fever changes cross the board as a timed wave of small steps that share the wave members.
 */
#include "play/JewelTableLayer.h"

#include <algorithm>
#include <vector>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/input/Touch.h"
#include "play/GameEffect.h"
#include "play/GameLogic.h"
#include "play/JewelNode.h"
#include "widgets/EaseBounceOutForJewel.h"

namespace {

const int kBoardTag = 4;
const int kFeverWaveTag = 0x4657;
const int kFeverWaveSteps = 49;
const float kFeverWaveStepSeconds = 0.006f;
const float kBounceDropSeconds = 0.15f;
const float kPlainDropSeconds = 0.2f;

}  // namespace

JewelTableLayer* JewelTableLayer::create() {
    return engine::createDefault<JewelTableLayer>();
}

JewelTableLayer::~JewelTableLayer() {
    GameLogic* logic = GameLogic::instance();
    // Checked first, so that a board destroyed after its successor registered does not unregister
    // the new one.
    if (logic->jewel_table_layer() == this) logic->SetJewelTableLayer(nullptr);
}

bool JewelTableLayer::init() {
    if (!Layer::init()) return false;
    setTag(kBoardTag);
    return true;
}

JewelNode* JewelTableLayer::GetJewelNode(int x, int y) const {
    // Cells off the board answer none, which lets the group removal step past the edges without
    // checks of its own.
    return IsValidCoord(x, y) ? grid_[BoardIndex(x, y)] : nullptr;
}

void JewelTableLayer::SetJewelNode(int x, int y, JewelNode* jewel) {
    // Only the grid changes here; the jewel's coordinates and its place among the children are the
    // caller's business.
    if (IsValidCoord(x, y)) grid_[BoardIndex(x, y)] = jewel;
}

void JewelTableLayer::SetJewelNode(JewelNode* jewel) {
    if (jewel) SetJewelNode(jewel->x(), jewel->y(), jewel);
}

void JewelTableLayer::DeleteJewelNode(int x, int y) {
    JewelNode* jewel = GetJewelNode(x, y);
    if (!jewel) return;
    // The cell is emptied before the removal, which may free the jewel, so the grid never points
    // at a dead one.
    grid_[BoardIndex(x, y)] = nullptr;
    removeChild(jewel, false);
}

void JewelTableLayer::DeleteJewelNode(JewelNode* jewel) {
    // A jewel whose cell now holds another one is ignored, so an outdated pointer cannot clear its
    // successor.
    if (jewel && GetJewelNode(jewel->x(), jewel->y()) == jewel) DeleteJewelNode(jewel->x(), jewel->y());
}

void JewelTableLayer::DeleteAllJewelNode() {
    for (JewelNode*& jewel : grid_) {
        if (!jewel) continue;
        JewelNode* gone = jewel;
        jewel = nullptr;
        removeChild(gone, true);
    }
}

// The new jewel becomes a child but is not in the grid yet; the caller has to store it.
JewelNode* JewelTableLayer::CreateNewJewelNode(int x, int y, JewelType type) {
    JewelNode* jewel = JewelNode::create(x, y, type);
    if (!jewel) return nullptr;
    jewel->setPosition(CalcJewelPosition(x, y));
    addChild(jewel);
    return jewel;
}

JewelNode* JewelTableLayer::CreateNewRandomJewelNode(int x, int y) {
    return CreateNewJewelNode(x, y, JewelNode::PickRandomJewelType());
}

JewelNode* JewelTableLayer::CreateNewJewelNodeForDrop(int x, int y) {
    JewelNode* jewel = CreateNewRandomJewelNode(x, y);
    // Starts kDropHeight above its target cell, so that it falls into place from there.
    if (jewel) jewel->setPosition(CalcJewelPosition(x, y) + engine::Point(0, kDropHeight));
    return jewel;
}

void JewelTableLayer::FillAllTable() {
    for (int x = 0; x < kBoardSide; ++x) {
        for (int y = 0; y < kBoardSide; ++y) {
            if (JewelNode* old = grid_[BoardIndex(x, y)]) {
                grid_[BoardIndex(x, y)] = nullptr;
                removeChild(old, true);
            }
            grid_[BoardIndex(x, y)] = CreateNewRandomJewelNode(x, y);
        }
    }
}

void JewelTableLayer::FillEmptyJewelByDropping() {
    // Rows are filled from the bottom up, since taking a jewel from above opens a gap that a later
    // row of the same pass must fill. With only rows 0 and 2 empty, row 0 takes the jewel of row
    // 1, row 1 that of row 3 and row 2 that of row 4; the top two rows get new jewels.
    for (int x = 0; x < kBoardSide; ++x)
        for (int y = 0; y < kBoardSide; ++y)
            if (!grid_[BoardIndex(x, y)]) DropJewel(x, y, FindNonNullJewelInUpperCol(x, y + 1), true);
}

JewelNode* JewelTableLayer::FindNonNullJewelInUpperCol(int x, int y) const {
    for (int row = std::max(y, 0); row < kBoardSide; ++row)
        if (JewelNode* jewel = GetJewelNode(x, row)) return jewel;
    return nullptr;
}

void JewelTableLayer::DropJewel(int x, int y, JewelNode* jewel, bool bounce) {
    if (!IsValidCoord(x, y)) return;
    if (jewel) {
        // The old cell is cleared while the jewel still knows its coordinates; otherwise two cells
        // would hold the same jewel.
        SetJewelNode(jewel->x(), jewel->y(), nullptr);
    } else {
        jewel = CreateNewJewelNodeForDrop(x, y);
        if (!jewel) return;
    }
    // A jewel still falling from an earlier drop would otherwise run two moves at once towards
    // different cells.
    jewel->stopAllActions();
    engine::ActionInterval* move;
    if (bounce)
        move = EaseBounceOutForJewel::create(
            engine::MoveTo::create(kBounceDropSeconds, CalcJewelPosition(x, y)));
    else
        move = engine::MoveTo::create(kPlainDropSeconds, CalcJewelPosition(x, y));
    jewel->runAction(move);
    // Grid and coordinates take the new cell at once while the picture is still moving, so taps
    // and group checks already see the final board.
    SetJewelNode(x, y, jewel);
    jewel->set_x(x);
    jewel->set_y(y);
}

// Flood fill from one cell through the four neighbours of the same colour. In fever the normal
// jewels of other colours that touch the group go too, but the fill does not continue through
// them: beside a red group a blue jewel pops, and the blue one behind it stays unless it touches a
// red one itself. Special and item jewels are left alone.
void JewelTableLayer::DeleteZoltGroup(int x, int y, JewelType type) {
    JewelNode* jewel = GetJewelNode(x, y);
    if (!jewel || !jewel->IsNormalBlock()) return;
    if (jewel->type() == type) {
        // The effect needs the jewel, so it comes before the deletion that may free it.
        GameEffect::AddJewelZoltEffect(this, jewel);
        // Emptying the cell before the recursion is what ends it; two neighbours would otherwise
        // call each other forever.
        DeleteJewelNode(x, y);
        DeleteZoltGroup(x - 1, y, type);
        DeleteZoltGroup(x + 1, y, type);
        DeleteZoltGroup(x, y - 1, type);
        DeleteZoltGroup(x, y + 1, type);
        return;
    }
    if (GameLogic::instance()->is_fever()) {
        GameEffect::AddJewelZoltEffect(this, jewel);
        DeleteJewelNode(x, y);
    }
}

// Restarts the wave at cell (0, 0). The first step runs without a delay and the end step follows
// after 49 delays of 0.006 s, about 0.29 s in all.
void JewelTableLayer::ChangeFeverState(bool fever) {
    wave_fever_ = fever;
    wave_x_ = 0;
    wave_y_ = 0;
    // A new wave takes over from one still running; its last step sets the same looks.
    stopActionByTag(kFeverWaveTag);
    std::vector<engine::FiniteTimeAction*> steps;
    for (int k = 0; k < kFeverWaveSteps; ++k) {
        if (k > 0) steps.push_back(engine::DelayTime::create(kFeverWaveStepSeconds));
        steps.push_back(engine::CallFunc::create(
            this, static_cast<engine::CallFuncSelector>(&JewelTableLayer::FeverWaveStep)));
    }
    steps.push_back(engine::DelayTime::create(kFeverWaveStepSeconds));
    steps.push_back(engine::CallFunc::create(
        this, static_cast<engine::CallFuncSelector>(&JewelTableLayer::FeverWaveEnd)));
    engine::Sequence* wave = engine::Sequence::createWithArray(steps);
    wave->setTag(kFeverWaveTag);
    runAction(wave);
}

// Visits one cell and moves on along a diagonal of equal x + y, right and down. The order is (0,
// 0), then (0, 1), (1, 0), then (0, 2), (1, 1), (2, 0).
void JewelTableLayer::FeverWaveStep() {
    JewelNode* jewel = GetJewelNode(wave_x_, wave_y_);
    if (jewel && jewel->IsNormalBlock()) jewel->setFeverState(wave_fever_);
    ++wave_x_;
    --wave_y_;
    if (!IsValidCoord(wave_x_, wave_y_)) {
        // The step just made keeps x + y unchanged, so adding 1 gives the next diagonal: from (1,
        // 0) the step leads to (2, -1), the sum becomes 2 and the walk goes on at (0, 2). The two
        // limits keep the start on the board once diagonals no longer begin in column 0.
        const int sum = wave_x_ + wave_y_ + 1;
        wave_x_ = std::max(0, sum - (kBoardSide - 1));
        wave_y_ = std::min(sum, kBoardSide - 1);
    }
}

// Goes over the whole grid again, because a jewel that dropped into an already visited cell during
// the wave was passed over.
void JewelTableLayer::FeverWaveEnd() {
    for (JewelNode* jewel : grid_)
        if (jewel && jewel->IsNormalBlock()) jewel->setFeverState(wave_fever_);
}

JewelNode* JewelTableLayer::FindJewelNode(const engine::Point& point) const {
    // Negative points must be refused before the cast, which rounds towards zero and would put a
    // point just left of the board into column 0. A point on the far edge passes here and is left
    // to the cell lookup.
    if (point.x < 0 || point.x > kBoardSize || point.y < 0 || point.y > kBoardSize) return nullptr;
    return GetJewelNode(static_cast<int>(point.x / kCellSize), static_cast<int>(point.y / kCellSize));
}

void JewelTableLayer::touchesEnded(const engine::TouchSet& touches, engine::Event*) {
    if (touches.empty()) return;
    // Touch is routed a frame after the state changes, so a tap may follow time-up or a pause.
    GameLogic* logic = GameLogic::instance();
    const int state = logic->game_state();
    // The range relies on the order of the states: pre-running, running, last seconds and bonus
    // time accept taps, while ready, paused and all ending states do not.
    if (state < GAME_STATE_PRE_RUNNING || state > GAME_STATE_BONUS_TIME) return;
    // Only the first touch of the set counts, so fingers lifted together make one pop request.
    if (JewelNode* jewel = FindJewelNode(convertTouchToNodeSpace(touches.front()))) logic->ZoltProcess(jewel);
}
