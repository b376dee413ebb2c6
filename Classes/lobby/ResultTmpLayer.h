#pragma once
// The developer's jump menu: plain text items that open the result screen, the level-up, the
// rank-up, the loading scene or the game preparation with whatever the models hold.

#include "engine/nodes/Layer.h"

class ResultTmpLayer : public engine::Layer {
public:
    static ResultTmpLayer* create();
    bool init() override;
    // Changes to the scene of the sender's tag when it is one the menu may open.
    void SceneButtonClicked(engine::Ref* sender);
};
