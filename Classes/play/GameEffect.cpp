#include "play/GameEffect.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "play/GameLogic.h"
#include "play/JewelNode.h"
#include "play/JewelTableLayer.h"

namespace {

// The blast of a boom jewel, in the order its jewels are taken.
const int kBoomOffsets[13][2] = {
    {0, 0},  {0, -1}, {1, 0},  {0, 1}, {-1, 0}, {1, 1}, {-1, -1},
    {1, -1}, {-1, 1}, {-2, 0}, {2, 0}, {0, -2}, {0, 2},
};

// The paint area reaches two cells below and left of the paint jewel and one above and right.
const int kPaintAreaBack = 2;
const int kPaintAreaSide = 4;
const float kPaintDelayPerCell = 0.02f;
const float kPaintDelayBase = 0.005f;
const float kPaintPopAfter = 0.05f;

}  // namespace

void GameEffect::BasicZoltAction(JewelTableLayer* board, JewelNode* jewel) {
    if (!board || !jewel) return;
    board->DeleteZoltGroup(jewel->x(), jewel->y(), jewel->type());
    board->FillEmptyJewelByDropping();
    GameLogic::instance()->CheckTable();
}

void GameEffect::SpecialZoltAction(JewelTableLayer* board, JewelNode* jewel) {
    if (!board || !jewel) return;
    const int sx = jewel->x();
    const int sy = jewel->y();
    for (int x = 0; x < kBoardSide; ++x) {
        JewelNode* cell = board->GetJewelNode(x, sy);
        if (cell && cell->IsNormalBlock()) board->DeleteJewelNode(cell);
    }
    for (int y = 0; y < kBoardSide; ++y) {
        JewelNode* cell = board->GetJewelNode(sx, y);
        if (cell && cell->IsNormalBlock()) board->DeleteJewelNode(cell);
    }
    board->DeleteJewelNode(jewel);
    for (int x = 0; x < kBoardSide; ++x)
        for (int y = 0; y < kBoardSide; ++y)
            if (!board->GetJewelNode(x, y))
                board->DropJewel(x, y, board->FindNonNullJewelInUpperCol(x, y + 1), false);
    GameLogic::instance()->CheckTable();
}

void GameEffect::PaintSpreadAction(JewelTableLayer* board, JewelNode* jewel) {
    if (!board || !jewel) return;
    const JewelType colour = JewelNode::PickRandomJewelType();
    jewel->set_type(colour);
    const int px = jewel->x();
    const int py = jewel->y();
    const int x0 = std::max(0, px - kPaintAreaBack);
    const int y0 = std::max(0, py - kPaintAreaBack);
    float largest = 0;
    for (int x = x0; x < x0 + kPaintAreaSide; ++x) {
        for (int y = y0; y < y0 + kPaintAreaSide; ++y) {
            JewelNode* cell = board->GetJewelNode(x, y);
            if (!cell || !cell->IsNormalBlock()) continue;
            const float delay = (std::abs(x - px) + std::abs(y - py)) * kPaintDelayPerCell + kPaintDelayBase;
            largest = std::max(largest, delay);
            if (cell->type() != colour) cell->set_type(colour);
        }
    }
    GameLogic::instance()->ValuateTable();
    // The former paint jewel pops its new group once the spread has shown; JewelNode::Zolt does
    // nothing when the jewel has left its cell by then.
    board->runAction(engine::Sequence::create(
        engine::DelayTime::create(largest + kPaintPopAfter),
        engine::CallFunc::create(jewel, static_cast<engine::CallFuncSelector>(&JewelNode::Zolt))));
}

void GameEffect::BoomItemAction(JewelTableLayer* board, JewelNode* jewel) {
    if (!board || !jewel) return;
    std::vector<JewelNode*> blast{jewel};
    for (const auto& offset : kBoomOffsets) {
        JewelNode* cell = board->GetJewelNode(jewel->x() + offset[0], jewel->y() + offset[1]);
        if (cell && cell->IsNormalBlock()) blast.push_back(cell);
    }
    for (JewelNode* cell : blast) {
        AddBombZoltEffect(board, cell);
        board->DeleteJewelNode(cell);
    }
    board->FillEmptyJewelByDropping();
    GameLogic::instance()->CheckTable();
}
