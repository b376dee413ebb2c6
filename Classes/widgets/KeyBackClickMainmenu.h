#pragma once
// The back key of the screens reached from the ranking hub: returns to the hub.

#include "engine/nodes/Layer.h"

class KeyBackClickMainmenu : public engine::Layer {
public:
    // Back-key delivery is on from the start.
    KeyBackClickMainmenu();
    static KeyBackClickMainmenu* create();
    // Changes to the ranking hub.
    void keyBackClicked() override;
};
