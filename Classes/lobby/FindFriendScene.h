#pragma once
// The find-friend screen.
// For now the scene shows its name; the screen itself joins with its layer.

#include "widgets/StandInScene.h"

class FindFriendScene : public StandInScene<FindFriendScene, SCENE_FIND_FRIEND> {
public:
    static constexpr char kName[] = "FindFriendScene";
};
