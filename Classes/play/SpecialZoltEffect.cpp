/*
 * Clears the row and column of a special jewel in timed stages driven by a sequence on this node.
 * The start takes the jewels off the grid but leaves them as children of the board, keeping a
 * reference to each. The refill at 0.1 s works on the emptied grid, the finish at 0.2 s removes
 * the old jewels and the shade, and the clean-up at 0.7 s removes the flash and the effect itself.
 * Pointers are cleared as their references are given up, so the destructor releases just what an
 * early end left held.
 */
#include "play/SpecialZoltEffect.h"

#include "DovraLib/src/CreateDovraObject.h"
#include "DovraLib/src/SwfAni.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/render/Sprite.h"
#include "play/GameLogic.h"
#include "play/JewelNode.h"
#include "play/JewelTableLayer.h"
#include "shell/SoundSystem.h"
#include "widgets/Place.h"

namespace {

const int kShadeZ = 12;
const int kBoomZ = 13;
const int kBeamZ = 14;
const int kFlashZ = 15;
const uint8_t kShadeOpacity = 102;
const float kBeamAngles[4] = {0, 180, 90, 270};
const float kRefillAfter = 0.1f;
const float kFinishAfter = 0.1f;
const float kCleanupAfter = 0.5f;
const float kHalfCell = JewelTableLayer::kCellSize / 2;

// A jewel's position is its cell's corner, so half a cell is added. The current position is used,
// which for a jewel still moving differs from that of its cell.
engine::Point CentreOf(const JewelNode* jewel) {
    return jewel->getPosition() + engine::Point(kHalfCell, kHalfCell);
}

// Drops the board's reference and then the effect's own, so the pointer must not be used
// afterwards.
void RemoveAndRelease(JewelNode* jewel) {
    jewel->removeFromParentAndCleanup(true);
    jewel->release();
}

}  // namespace

SpecialZoltEffect* SpecialZoltEffect::create() {
    return engine::createDefault<SpecialZoltEffect>();
}

SpecialZoltEffect::~SpecialZoltEffect() {
    ReleaseHeld();
    if (shade_) shade_->release();
    if (flash_) flash_->release();
}

// Gives up the references without taking the jewels off the board; that is left to the finish
// step.
void SpecialZoltEffect::ReleaseHeld() {
    if (special_) special_->release();
    special_ = nullptr;
    for (JewelNode* jewel : row_list_) jewel->release();
    for (JewelNode* jewel : col_list_) jewel->release();
    row_list_.clear();
    col_list_.clear();
}

// Call this once per effect: a second call would overwrite the held pointers without releasing
// them.
void SpecialZoltEffect::StartEffect(JewelTableLayer* board, JewelNode* jewel) {
    board_ = board;
    const int sx = jewel->x();
    const int sy = jewel->y();
    const engine::Point centre = CentreOf(jewel);

    shade_ = PlaceSprite(board, {"blank.png",
                                 {0, 0, JewelTableLayer::kBoardSize, JewelTableLayer::kBoardSize},
                                 {{0, 0}, {0, 0}, kShadeZ},
                                 engine::Color3B(0, 0, 0),
                                 kShadeOpacity});
    if (shade_) shade_->retain();

    auto take = [board](std::vector<JewelNode*>& list, int x, int y) {
        JewelNode* cell = board->GetJewelNode(x, y);
        // Empty cells and non-normal jewels are passed over, so items and other specials in the
        // row or column stay on the board.
        if (!cell || !cell->IsNormalBlock()) return;
        // Emptying the cell at once also keeps a jewel from being taken by both loops, which would
        // release it twice.
        board->SetJewelNode(x, y, nullptr);
        cell->retain();
        list.push_back(cell);
    };
    for (int x = 0; x < kBoardSide; ++x) take(row_list_, x, sy);
    for (int y = 0; y < kBoardSide; ++y) take(col_list_, sx, y);

    flash_ = PlaceSprite(board, {"game/lightning_start.png", {}, {{0.5f, 0.5f}, centre, kFlashZ}});
    if (flash_) {
        flash_->retain();
        flash_->runAction(
            engine::Sequence::create(engine::DelayTime::create(0.2f), engine::FadeOut::create(0.3f)));
        // These steps add up to 0.65 s, so the flash is hidden before the clean-up removes it at
        // 0.7 s.
        flash_->runAction(engine::Sequence::create(
            engine::ScaleTo::create(0.1f, 1.6f), engine::ScaleTo::create(0.1f, 0.6f),
            engine::ScaleTo::create(0.3f, 2.6f), engine::DelayTime::create(0.15f), engine::Hide::create()));
    }

    SoundSystem::PlaySoundEffectLaser();
    for (int i = 0; i < 4; ++i) {
        SwfAni* beam = CreateDovraObject<SwfAni>("ani/lightning.swf", false);
        if (!beam) continue;
        // Anchored at the middle of its lower edge, a beam turns about the special's centre, so
        // the four angles send one to each side.
        beam->setAnchorPoint(engine::Point(0.5f, 0));
        beam->setPosition(centre);
        beam->setRotation(kBeamAngles[i]);
        board->addChild(beam, kBeamZ);
        beams_[i] = beam;
    }

    jewel->retain();
    special_ = jewel;
    board->SetJewelNode(sx, sy, nullptr);

    for (const auto* list : {&row_list_, &col_list_}) {
        for (JewelNode* cleared : *list) {
            if (SwfAni* boom = CreateDovraObject<SwfAni>("ani/lightning_boom.swf", false)) {
                boom->setPosition(CentreOf(cleared));
                board->addChild(boom, kBoomZ);
            }
        }
    }
    runAction(engine::Sequence::create(
        engine::DelayTime::create(kRefillAfter),
        engine::CallFunc::create(this, static_cast<engine::CallFuncSelector>(&SpecialZoltEffect::Refill)),
        engine::DelayTime::create(kFinishAfter),
        engine::CallFunc::create(this, static_cast<engine::CallFuncSelector>(&SpecialZoltEffect::Finish)),
        engine::DelayTime::create(kCleanupAfter),
        engine::CallFunc::create(this,
                                 static_cast<engine::CallFuncSelector>(&SpecialZoltEffect::CleanupEffect))));
}

void SpecialZoltEffect::Refill() {
    if (!board_) return;
    // Rows must go upwards, because a jewel moved down leaves a gap that a later pass of the loop
    // fills. If row 2 was cleared, cell 2 takes the jewel of row 3, cell 3 that of row 4 and so
    // on, until row 6 finds none above and gets a new one.
    for (int x = 0; x < kBoardSide; ++x)
        for (int y = 0; y < kBoardSide; ++y)
            if (!board_->GetJewelNode(x, y))
                board_->DropJewel(x, y, board_->FindNonNullJewelInUpperCol(x, y + 1), false);
    // Checked after the loops, when the gaps of the whole board have been dealt with.
    GameLogic::instance()->CheckTable();
}

void SpecialZoltEffect::Finish() {
    if (shade_) {
        shade_->removeFromParentAndCleanup(true);
        shade_->release();
        shade_ = nullptr;
    }
    if (special_) RemoveAndRelease(special_);
    special_ = nullptr;
    for (JewelNode* jewel : row_list_) RemoveAndRelease(jewel);
    for (JewelNode* jewel : col_list_) RemoveAndRelease(jewel);
    // Emptied so that the destructor does not release these jewels again.
    row_list_.clear();
    col_list_.clear();
}

void SpecialZoltEffect::CleanupEffect() {
    if (flash_) {
        flash_->removeFromParentAndCleanup(true);
        flash_->release();
        flash_ = nullptr;
    }
    // Comes last, since leaving the parent may give up the reference that keeps this effect alive.
    removeFromParentAndCleanup(true);
}
