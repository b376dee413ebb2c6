#pragma once
// The settings screen.
// For now the scene shows its name; the screen itself joins with its layer.

#include "widgets/StandInScene.h"

class SettingScene : public StandInScene<SettingScene, SCENE_SETTING> {
public:
    static constexpr char kName[] = "SettingScene";
};
