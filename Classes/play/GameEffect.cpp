/*
 * Carries out the visible and structural side of a pop, while GameLogic decides which pop it is
 * and keeps the score. An action typically shows its effect, changes the board, and hands back to
 * GameLogic to valuate or check the new position. LastZoltAction and HyperEndingAction go the
 * other way: they choose a jewel and send it through GameLogic::ZoltProcess like a player's tap.
 * The hint functions read the best group from GameLogic and draw it on the FocusLayer.
 */
#include "play/GameEffect.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "DovraLib/src/CreateDovraObject.h"
#include "DovraLib/src/SwfAni.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ProgressActions.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "play/FocusLayer.h"
#include "play/GameLogic.h"
#include "play/JewelNode.h"
#include "play/JewelTableLayer.h"
#include "play/PandaCoinEffect.h"
#include "play/ShieldLayer.h"
#include "play/SpecialZoltEffect.h"
#include "shell/SoundSystem.h"
#include "widgets/Place.h"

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

const char* const kPopAnimation[5] = {"ani/zolt_normal_red.swf", "ani/zolt_normal_yellow.swf",
                                      "ani/zolt_normal_green.swf", "ani/zolt_normal_blue.swf",
                                      "ani/zolt_normal_violet.swf"};
const char* const kFeverPopAnimation = "ani/zolt_fever.swf";
const int kEffectZ = 10;
const int kSpecialEffectZ = 11;
const float kSelectedFade = 0.1f;
const float kMissWait = 0.1f;
const float kMissFade = 0.3f;
const float kHalfCell = JewelTableLayer::kCellSize / 2;

// Half a cell is added to both coordinates, as a jewel's position is the lower left corner of its
// cell.
engine::Point CellCentre(const JewelNode* jewel) {
    return jewel->getPosition() + engine::Point(kHalfCell, kHalfCell);
}

// An animation played once, centred at the point of the board; none when it cannot be made.
void PlayOnceAt(JewelTableLayer* board, const char* file, const engine::Point& at, int z) {
    SwfAni* animation = CreateDovraObject<SwfAni>(file, false);
    if (!animation) return;
    animation->setPosition(at);
    board->addChild(animation, z);
}

bool IsLastZoltTarget(const JewelNode* jewel) {
    const JewelType type = jewel->type();
    return type == JEWEL_SPECIAL || type == JEWEL_BOOM || type == JEWEL_PAINT;
}

// The first jewel of the board in scan order (x outer, y inner) that passes the test.
template <typename F>
JewelNode* FindFirst(JewelTableLayer* board, F test) {
    for (int x = 0; x < kBoardSide; ++x)
        for (int y = 0; y < kBoardSide; ++y)
            if (JewelNode* jewel = board->GetJewelNode(x, y); jewel && test(jewel)) return jewel;
    return nullptr;
}

}  // namespace

void GameEffect::BasicZoltAction(JewelTableLayer* board, JewelNode* jewel) {
    if (!board || !jewel) return;
    // The order matters: the group leaves, the gaps are filled, and then the full board is
    // checked. The jewel belongs to the group being deleted, so it must not be touched after this
    // call.
    board->DeleteZoltGroup(jewel->x(), jewel->y(), jewel->type());
    board->FillEmptyJewelByDropping();
    GameLogic::instance()->CheckTable();
}

void GameEffect::SpecialZoltAction(JewelTableLayer* board, JewelNode* jewel) {
    if (!board || !jewel) return;
    SpecialZoltEffect* effect = SpecialZoltEffect::create();
    if (!effect) return;
    board->addChild(effect, kSpecialEffectZ);
    effect->StartEffect(board, jewel);
}

void GameEffect::PaintSpreadAction(JewelTableLayer* board, JewelNode* jewel) {
    if (!board || !jewel) return;
    const JewelType colour = JewelNode::PickRandomJewelType();
    // Recolouring comes before the loop, so the former paint jewel already counts as a normal
    // block and gets the painting animation too, with dx and dy both 0.
    jewel->set_type(colour);
    const int px = jewel->x();
    const int py = jewel->y();
    const int x0 = std::max(0, px - kPaintAreaBack);
    const int y0 = std::max(0, py - kPaintAreaBack);
    float largest = 0;
    // For a paint jewel at x = 4 the columns are 2 to 5. At x = 1 the start is clamped to 0 and
    // the area is still four wide, 0 to 3. At x = 6 the loop also asks for column 7, which lies
    // off the board, hence the null test on the cell.
    for (int x = x0; x < x0 + kPaintAreaSide; ++x) {
        for (int y = y0; y < y0 + kPaintAreaSide; ++y) {
            JewelNode* cell = board->GetJewelNode(x, y);
            if (!cell || !cell->IsNormalBlock()) continue;
            const int dx = x - px;
            const int dy = y - py;
            // The colour runs outwards by distance in steps: the cell at (-2, -2) waits 4 x 0.02 +
            // 0.005 = 0.085 s. The largest delay sets the time of the pop, here 0.135 s.
            const float delay = (std::abs(dx) + std::abs(dy)) * kPaintDelayPerCell + kPaintDelayBase;
            largest = std::max(largest, delay);
            cell->PaintingAnimation(delay, colour, engine::Point(dx > 0 ? 1 : 0, dy > 0 ? 1 : 0),
                                    engine::Point(dx != 0 ? 1 : 0, dy != 0 ? 1 : 0));
        }
    }
    // The recoloured cells have formed new groups, and the delayed pop reads their sizes from the
    // value table.
    GameLogic::instance()->ValuateTable();
    // The former paint jewel pops its new group once the spread has shown; JewelNode::Zolt does
    // nothing when the jewel has left its cell by then.
    board->runAction(engine::Sequence::create(
        engine::DelayTime::create(largest + kPaintPopAfter),
        engine::CallFunc::create(jewel, static_cast<engine::CallFuncSelector>(&JewelNode::Zolt))));
}

void GameEffect::BoomItemAction(JewelTableLayer* board, JewelNode* jewel) {
    if (!board || !jewel) return;
    // The boom jewel is put in by hand because the loop takes normal blocks; for the same reason
    // the {0, 0} offset does not add it a second time. The whole list is collected before the
    // first deletion.
    std::vector<JewelNode*> blast{jewel};
    for (const auto& offset : kBoomOffsets) {
        JewelNode* cell = board->GetJewelNode(jewel->x() + offset[0], jewel->y() + offset[1]);
        if (cell && cell->IsNormalBlock()) blast.push_back(cell);
    }
    for (JewelNode* cell : blast) {
        // The effect reads the jewel's position, so it has to come before the deletion.
        AddBombZoltEffect(board, cell);
        board->DeleteJewelNode(cell);
    }
    board->FillEmptyJewelByDropping();
    GameLogic::instance()->CheckTable();
}

void GameEffect::ZoltFailAction(JewelNode* jewel) {
    if (!jewel) return;
    engine::Sprite* mark = PlaceSprite(jewel, {"game/jewel_miss.png", {}, {{0, 0}, {0, 0}, kEffectZ}});
    if (!mark) return;
    mark->runAction(
        engine::Sequence::create(engine::DelayTime::create(kMissWait), engine::FadeOut::create(kMissFade)));
}

void GameEffect::ShieldAction(JewelTableLayer* board, JewelNode* jewel) {
    // Played before the null tests, so the sound comes even when no shield can be shown.
    SoundSystem::PlaySoundItemShield();
    if (!board || !jewel) return;
    ShieldLayer* shield = ShieldLayer::create();
    if (!shield) return;
    shield->set_cord(jewel->x(), jewel->y());
    board->addChild(shield, kEffectZ);
}

void GameEffect::AddJewelZoltEffect(JewelTableLayer* board, JewelNode* jewel) {
    if (!board || !jewel) return;
    const engine::Point centre = CellCentre(jewel);
    if (engine::Sprite* flash = PlaceSprite(board, {"game/jewel_selected.png", {}, {{0.5f, 0.5f}, centre}})) {
        flash->runAction(
            engine::Sequence::create(engine::FadeOut::create(kSelectedFade), engine::RemoveSelf::create()));
    }
    GameLogic* logic = GameLogic::instance();
    const JewelType type = jewel->type();
    // The test also guards the index, as kPopAnimation has entries for the five normal colours and
    // no others.
    if (IsNormalJewelType(type))
        PlayOnceAt(board, logic->is_fever() ? kFeverPopAnimation : kPopAnimation[type], centre, kEffectZ);
    logic->AddBlockParticle(jewel->x() * JewelTableLayer::kCellSize, jewel->y() * JewelTableLayer::kCellSize,
                            type);
}

void GameEffect::AddBombZoltEffect(JewelTableLayer* board, JewelNode* jewel) {
    if (!board || !jewel) return;
    PlayOnceAt(board, "ani/bomb_active.swf", CellCentre(jewel), kEffectZ);
}

bool GameEffect::LastZoltAction(JewelTableLayer* board) {
    if (!board) return false;
    JewelNode* target = FindFirst(board, IsLastZoltTarget);
    if (!target) target = FindFirst(board, [](JewelNode* j) { return j->type() == JEWEL_PANDA_COIN; });
    if (!target) return false;
    GameLogic::instance()->ZoltProcess(target);
    return true;
}

void GameEffect::HyperEndingAction(JewelTableLayer* board) {
    if (!board) return;
    GameLogic* logic = GameLogic::instance();
    // Jewels that are not normal blocks go first. After them the largest group is popped, as
    // valued by the latest ValuateTable.
    JewelNode* target = FindFirst(board, [](JewelNode* j) { return !j->IsNormalBlock(); });
    if (!target) target = logic->GetMaxValueJewelNode();
    if (target) logic->ZoltProcess(target);
}

JewelNode* GameEffect::FingerJewel(const std::vector<JewelNode*>& list) {
    JewelNode* chosen = nullptr;
    // 9 lies above every board row, so the first jewel of the list is taken. With (1, 2), (4, 2)
    // and (3, 5) the choice moves from (1, 2) to (4, 2), which is in the same row but further
    // right, and stays there.
    int bx = 9;
    int by = 9;
    for (JewelNode* jewel : list) {
        if (jewel->y() < by || (jewel->y() == by && jewel->x() > bx)) {
            chosen = jewel;
            bx = jewel->x();
            by = jewel->y();
        }
    }
    return chosen;
}

void GameEffect::FocusAction() {
    GameLogic* logic = GameLogic::instance();
    const std::vector<JewelNode*> list = logic->GetHintJewelNodeList();
    // The old hint goes even when there is no new group to show, so no animation is left on cells
    // that have changed.
    FocusRemove();
    if (list.empty()) return;
    FocusLayer* layer = logic->GetFocusLayer();
    if (!layer) return;
    for (JewelNode* jewel : list) layer->SetHint(jewel->x(), jewel->y());
    if (JewelNode* finger = FingerJewel(list)) layer->SetFocusAnimation(finger->x(), finger->y());
}

void GameEffect::FocusRemove() {
    if (FocusLayer* layer = GameLogic::instance()->GetFocusLayer()) layer->Clear();
}

void GameEffect::PandaCoinZoltAction(JewelTableLayer* board) {
    if (!board) return;
    PandaCoinEffect::create(board);
}
