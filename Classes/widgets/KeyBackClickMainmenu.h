#pragma once
// The back key of the screens reached from the ranking hub: returns to the hub.

#include "engine/nodes/Layer.h"

class KeyBackClickMainmenu : public engine::Layer {
public:
    static KeyBackClickMainmenu* create();
    // Enables back-key delivery; true.
    bool init() override;
    // Changes to the ranking hub.
    void keyBackClicked() override;
};
