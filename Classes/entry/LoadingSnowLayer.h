#pragma once
// The loading screen's falling dust: three sprite batches (big, normal, small) whose sprites
// fall across the screen again and again for as long as the scene lives.

#include "engine/nodes/Layer.h"

namespace engine {
class SpriteBatchNode;
}

class LoadingSnowLayer : public engine::Layer {
public:
    static LoadingSnowLayer* create();
    bool init() override;
    // Adds `count` falling sprites of the batch, each falling for `fall_seconds`.
    void LetItSnow(engine::SpriteBatchNode* batch, int count, float fall_seconds);
};
