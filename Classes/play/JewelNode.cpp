/*
 * Keeps a jewel's look in step with its type and the fever state. Every change of look goes
 * through SetLook, which swaps the whole child list, so a jewel holds one look, plus a shrinking
 * cover while paint spreads over it. Popping is left to the game logic.
 */
#include "play/JewelNode.h"

#include "DovraLib/src/CreateDovraObject.h"
#include "DovraLib/src/SwfAni.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ProgressActions.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "play/GameLogic.h"
#include "play/JewelRes.h"
#include "play/JewelTableLayer.h"
#include "shell/RandomWrapper.h"

namespace {

// The looping animation of a special or item jewel, none for other types.
const char* AnimationOf(JewelType type) {
    switch (type) {
        case JEWEL_SPECIAL:
            return "ani/block_special.swf";
        case JEWEL_PAINT:
            return "ani/block_paint.swf";
        case JEWEL_BOOM:
            return "ani/block_boom.swf";
        default:
            return nullptr;
    }
}

const float kPaintCoverSeconds = 0.02f;

engine::Sprite* LookSprite(const char* file) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    // With the anchor at the lower left corner, a look placed at (0, 0) starts exactly at the
    // jewel's own origin.
    if (sprite) sprite->setAnchorPoint(engine::Point(0, 0));
    return sprite;
}

}  // namespace

JewelNode* JewelNode::create(int x, int y, JewelType type) {
    JewelNode* jewel = engine::createDefault<JewelNode>();
    if (!jewel) return nullptr;
    jewel->set_x(x);
    jewel->set_y(y);
    // Setting the type also builds the first look.
    jewel->set_type(type);
    return jewel;
}

JewelType JewelNode::PickRandomJewelType() {
    // The cast relies on the five normal colours being types 0 to 4.
    return static_cast<JewelType>(Rand(5));
}

void JewelNode::set_type(JewelType type) {
    type_ = type;
    if (const char* animation = AnimationOf(type)) {
        // Cleared before the swap, since SetLook drops the old sprite and an animated look has no
        // sprite to point at.
        image_ = nullptr;
        SetLook(CreateDovraObject<SwfAni>(animation, true));
        return;
    }
    // Asking the logic here gives a jewel created or painted during fever the fever picture at
    // once.
    const bool fever = IsNormalJewelType(type) && GameLogic::instance()->is_fever();
    engine::Sprite* sprite = LookSprite(fever ? GetFeverJewelResName(type) : GetJewelResName(type));
    image_ = sprite;
    SetLook(sprite);
}

void JewelNode::setFeverState(bool fever) {
    engine::Sprite* sprite = LookSprite(fever ? GetFeverJewelResName(type_) : GetJewelResName(type_));
    image_ = sprite;
    SetLook(sprite);
}

void JewelNode::SetLook(engine::Node* look) {
    // This also takes away a paint cover that is still shrinking.
    removeAllChildrenWithCleanup(false);
    if (!look) return;  // a missing picture or animation leaves the jewel without a look
    look->setPosition(engine::Point(0, 0));
    addChild(look);
}

void JewelNode::Zolt() {
    GameLogic* logic = GameLogic::instance();
    JewelTableLayer* board = logic->jewel_table_layer();
    // The cell is compared by pointer, so a jewel that has since been replaced in its cell does
    // not pop the newcomer. A timed pop after the board is gone also ends here.
    if (!board || board->GetJewelNode(x_, y_) != this) return;
    logic->ZoltProcess(this);
}

void JewelNode::PaintingAnimation(float delay, JewelType type, const engine::Point& midpoint,
                                  const engine::Point& rate) {
    if (type_ == type) return;
    const bool fever = IsNormalJewelType(type_) && GameLogic::instance()->is_fever();
    // The old look has to be built before set_type overwrites the type it is chosen by.
    engine::Sprite* old = LookSprite(fever ? GetFeverJewelResName(type_) : GetJewelResName(type_));
    engine::ProgressTimer* cover = old ? engine::ProgressTimer::create(old) : nullptr;
    set_type(type);
    // The new colour is already set, so a missing cover costs only the animation.
    if (!cover) return;
    cover->setType(engine::ProgressTimer::Type::Bar);
    cover->setMidpoint(midpoint);
    cover->setBarChangeRate(rate);
    // At 100 percent the cover hides the new look until the delay has passed.
    cover->setPercentage(100);
    cover->setAnchorPoint(engine::Point(0, 0));
    // Added after set_type, whose SetLook would otherwise remove the cover with the other
    // children.
    addChild(cover);
    cover->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                              engine::ProgressFromTo::create(kPaintCoverSeconds, 100, 0)));
}
