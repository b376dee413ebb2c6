/*
 * Shows looping animations over the board: at most one hint per cell, held in hints_ by board
 * index, and a single finger. Positions come from JewelTableLayer::CalcJewelPosition, so the layer
 * must share the board's origin.
 */
#include "play/FocusLayer.h"

#include "DovraLib/src/CreateDovraObject.h"
#include "DovraLib/src/SwfAni.h"
#include "play/JewelTableLayer.h"

namespace {

const int kFocusTag = 6;
const engine::Point kFingerOffset(20, -80);

engine::Node* LoopAt(engine::Node* parent, const char* file, const engine::Point& at) {
    SwfAni* animation = CreateDovraObject<SwfAni>(file, true);
    if (!animation) return nullptr;
    animation->setAnchorPoint(engine::Point(0, 0));
    animation->setPosition(at);
    parent->addChild(animation);
    return animation;
}

}  // namespace

FocusLayer* FocusLayer::create() {
    return engine::createDefault<FocusLayer>();
}

bool FocusLayer::init() {
    if (!Layer::init()) return false;
    setTag(kFocusTag);
    setAnchorPoint(engine::Point(0, 0));
    setPosition(engine::Point(0, 0));
    return true;
}

void FocusLayer::SetHint(int x, int y) {
    // The range test comes first because it guards the table index; cell (2, 3) uses entry 17.
    if (!IsBoardCell(x, y) || hints_[BoardIndex(x, y)]) return;
    hints_[BoardIndex(x, y)] = LoopAt(this, "ani/zolt_active.swf", JewelTableLayer::CalcJewelPosition(x, y));
}

void FocusLayer::SetFocusAnimation(int x, int y) {
    if (finger_) finger_->removeFromParentAndCleanup(true);
    finger_ = LoopAt(this, "ani/finger.swf", JewelTableLayer::CalcJewelPosition(x, y) + kFingerOffset);
}

void FocusLayer::Clear() {
    // Taken by reference so that the table entry itself becomes null and no removed node stays
    // reachable.
    for (engine::Node*& hint : hints_) {
        if (hint) hint->removeFromParentAndCleanup(true);
        hint = nullptr;
    }
    if (finger_) finger_->removeFromParentAndCleanup(true);
    finger_ = nullptr;
}
