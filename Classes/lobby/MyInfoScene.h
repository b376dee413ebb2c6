#pragma once
// The player's own profile screen.
// For now the scene shows its name; the screen itself joins with its layer.

#include "widgets/StandInScene.h"

class MyInfoScene : public StandInScene<MyInfoScene, SCENE_MY_INFO> {
public:
    static constexpr char kName[] = "MyInfoScene";
};
