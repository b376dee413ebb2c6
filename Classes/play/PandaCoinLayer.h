#pragma once
// The panda over the game screen during the panda ending: it jumps in after 1 s and its coins
// drop at 3 s, when the layer empties itself (it stays, empty, on the game layer).

#include "engine/nodes/Layer.h"

class PandaCoinLayer : public engine::Layer {
public:
    static PandaCoinLayer* create();
    bool init() override;

    // Timed steps.
    void PandaEffectStart();
    void PandaSoundDelay();
    void PandaEffectFinish();
};
