#pragma once
// The find-friend screen.
// For now the scene shows its name; the screen itself joins with its layer.

#include "engine/nodes/Scene.h"

class FindFriendScene : public engine::Scene {
public:
    static FindFriendScene* create();
    bool init() override;
};
