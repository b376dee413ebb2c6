#pragma once
// The settings screen over the ranking hub: the two sound switches, customer service, the
// channel's account centre, the version with its update button, and OK back to the hub.

#include "engine/nodes/Scene.h"

class SettingScene : public engine::Scene {
public:
    static SettingScene* create();
    // Tag 12 and the settings layer.
    bool init() override;
};
