#pragma once
// The player's own profile screen (scene 13): one MyInfoLayer. Its back key returns to the
// ranking hub without sending the changes.

#include "engine/nodes/Scene.h"

class MyInfoScene : public engine::Scene {
public:
    static MyInfoScene* create();
    // Tag 13 and the layer.
    bool init() override;
};
