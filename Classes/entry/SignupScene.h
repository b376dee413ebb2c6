#pragma once
// The sign-up and login screen.
// For now the scene shows its name; the screen itself joins with its layer.

#include "widgets/StandInScene.h"

class SignupScene : public StandInScene<SignupScene, SCENE_SIGNUP> {
public:
    static constexpr char kName[] = "SignupScene";
};
