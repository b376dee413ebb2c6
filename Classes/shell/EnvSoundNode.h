#pragma once
// The ambient birdsong: a node that every scene but the game carries and that tries a random
// bird sound every second while its scene runs.

#include "engine/nodes/Node.h"

class EnvSoundNode : public engine::Node {
public:
    static EnvSoundNode* create();
    // Schedules PlaySound every 1.0 s.
    bool init() override;
    void PlaySound(float elapsed);
};
