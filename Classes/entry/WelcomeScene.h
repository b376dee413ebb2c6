#pragma once
// The welcome screen of a new player, where the nickname is chosen.
// For now the scene shows its name; the screen itself joins with its layer.

#include "widgets/StandInScene.h"

class WelcomeScene : public StandInScene<WelcomeScene, SCENE_WELCOME> {
public:
    static constexpr char kName[] = "WelcomeScene";
};
