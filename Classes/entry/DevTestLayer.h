#pragma once
// The developer test screen.
// Its creation gives no layer: the screen is not part of this build.

#include "engine/nodes/Layer.h"

class DevTestLayer : public engine::Layer {
public:
    static DevTestLayer* create();
    bool init() override;
};
