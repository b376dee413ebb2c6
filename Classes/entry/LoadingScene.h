#pragma once
// The loading screen: the logo, then the loading layer (pre-game check, preloading, login).
// For now the scene shows its name; the screen itself joins with its layer.

#include "engine/nodes/Scene.h"

class LoadingScene : public engine::Scene {
public:
    static LoadingScene* create();
    bool init() override;
};
