#pragma once
// The welcome screen of a new player (and of a failed login): the nickname is typed here, then
// the tutorial's first game follows, or the sign-up when the developer nickname armed the skip.

#include "engine/nodes/Scene.h"

class WelcomeScene : public engine::Scene {
public:
    static WelcomeScene* create();
    // Tag 3, the welcome layer and the lobby music.
    bool init() override;
};
