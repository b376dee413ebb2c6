#pragma once
// The welcome screen of a new player, where the nickname is chosen.
// For now the scene shows its name; the screen itself joins with its layer.

#include "engine/nodes/Scene.h"

class WelcomeScene : public engine::Scene {
public:
    static WelcomeScene* create();
    bool init() override;
};
