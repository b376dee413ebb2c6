#pragma once
// The settings screen.
// For now the scene shows its name; the screen itself joins with its layer.

#include "engine/nodes/Scene.h"

class SettingScene : public engine::Scene {
public:
    static SettingScene* create();
    bool init() override;
};
