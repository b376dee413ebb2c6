/*
 * Keeps a sprite falling by ending its action sequence with a call to DropSnow, which picks a new
 * place and starts the next sequence. The sprite belongs to the batch; this node holds a plain
 * pointer to it and is the target of the callback.
 */
#include "entry/DropParticleHelperNode.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "shell/RandomWrapper.h"

namespace {
const float kFade = 0.1f;
const float kFallHeight = 960;
}  // namespace

DropParticleHelperNode* DropParticleHelperNode::create(engine::SpriteBatchNode* batch, float fall_seconds) {
    return engine::createWith<DropParticleHelperNode>(&DropParticleHelperNode::initWithBatch, batch,
                                                      fall_seconds);
}

bool DropParticleHelperNode::initWithBatch(engine::SpriteBatchNode* batch, float fall_seconds) {
    if (!init() || !batch) return false;
    // A batch draws its children with one texture, so the sprite is made from the batch's own.
    engine::Sprite* sprite = engine::Sprite::createWithTexture(batch->getTexture());
    if (!sprite) return false;
    batch->addChild(sprite);
    sprite_ = sprite;
    fall_seconds_ = fall_seconds;
    DropSnow();
    return true;
}

void DropParticleHelperNode::DropSnow() {
    if (!sprite_) return;
    const float x = static_cast<float>(Rand(10, 630));
    // Starts lie roughly between 400 and 1360, so a fall of 960 ends between -560 and 400. The
    // short fades soften the jump to the next start.
    const float y = static_cast<float>(Rand(0, 960) + 400);
    sprite_->setPosition(engine::Point(x, y));
    sprite_->runAction(engine::Sequence::create(
        engine::FadeIn::create(kFade), engine::MoveBy::create(fall_seconds_, engine::Point(0, -kFallHeight)),
        engine::FadeOut::create(kFade),
        engine::CallFunc::create(this,
                                 static_cast<engine::CallFuncSelector>(&DropParticleHelperNode::DropSnow)),
        nullptr));
}
