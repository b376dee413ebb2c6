#pragma once
// The find-friend screen (scene 15): one FindFriendLayer. Its back key leads to the ranking hub.

#include "engine/nodes/Scene.h"

class FindFriendLayer;

class FindFriendScene : public engine::Scene {
public:
    static FindFriendScene* create();
    // Tag 15 and the layer.
    bool init() override;

    FindFriendLayer* layer() const { return layer_; }

private:
    FindFriendLayer* layer_ = nullptr;  // child of the scene
};
