#pragma once
// Drives one falling dust sprite of a sprite batch: from a random place above the screen down
// by one screen height, fading in and out, then again.

#include "engine/nodes/Node.h"

namespace engine {
class Sprite;
class SpriteBatchNode;
}  // namespace engine

class DropParticleHelperNode : public engine::Node {
public:
    // A sprite of the batch's texture added to the batch, and its first fall.
    static DropParticleHelperNode* create(engine::SpriteBatchNode* batch, float fall_seconds);
    bool init() override { return Node::init(); }
    // False without a batch or a sprite of its texture.
    bool initWithBatch(engine::SpriteBatchNode* batch, float fall_seconds);
    void DropSnow();
    engine::Sprite* sprite() const { return sprite_; }

private:
    engine::Sprite* sprite_ = nullptr;  // child of the batch
    float fall_seconds_ = 0;
};
