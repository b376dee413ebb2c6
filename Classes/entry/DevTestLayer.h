#pragma once
// The developer test screen: the test code is not part of this build, so its creation shows a
// message box saying so and gives no layer.

#include "engine/nodes/Layer.h"

class DevTestLayer : public engine::LayerColor {
public:
    static constexpr const char* kMessage = "DevTestBox::DEVTEST_INCLUDE is undefined";
    // Null: the message box shows and the layer is deleted.
    static DevTestLayer* create();
    // A red layer and the message box; false.
    bool init() override;
};
