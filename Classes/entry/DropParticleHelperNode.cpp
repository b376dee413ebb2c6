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
    if (!batch) return nullptr;
    DropParticleHelperNode* node = engine::createDefault<DropParticleHelperNode>();
    if (!node) return nullptr;
    engine::Sprite* sprite = engine::Sprite::createWithTexture(batch->getTexture());
    if (!sprite) return nullptr;
    batch->addChild(sprite);
    node->sprite_ = sprite;
    node->fall_seconds_ = fall_seconds;
    node->DropSnow();
    return node;
}

void DropParticleHelperNode::DropSnow() {
    if (!sprite_) return;
    const float x = static_cast<float>(Rand(10, 630));
    const float y = static_cast<float>(Rand(0, 960) + 400);
    sprite_->setPosition(engine::Point(x, y));
    sprite_->runAction(engine::Sequence::create(
        engine::FadeIn::create(kFade), engine::MoveBy::create(fall_seconds_, engine::Point(0, -kFallHeight)),
        engine::FadeOut::create(kFade),
        engine::CallFunc::create(this,
                                 static_cast<engine::CallFuncSelector>(&DropParticleHelperNode::DropSnow)),
        nullptr));
}
