#pragma once
// The sign-up and login screen.
// For now the scene shows its name; the screen itself joins with its layer.

#include "engine/nodes/Scene.h"

class SignupScene : public engine::Scene {
public:
    static SignupScene* create();
    bool init() override;
};
