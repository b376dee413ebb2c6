#pragma once
// The maker's logo: shown at once, faded out from 0.7 s to 1.0 s; at 1.0 s the loading layer
// joins the scene.

#include "engine/nodes/Layer.h"

class LogoLayer : public engine::Layer {
public:
    static LogoLayer* create();
    bool init() override;
    // Adds a loading layer to this layer's parent and stops this layer's actions and schedules.
    void LoadLoadingLayer();
};
