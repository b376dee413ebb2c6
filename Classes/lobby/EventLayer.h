#pragma once
// The event page of the hub. Stand-in until the notices and events are built: an empty layer.

#include "engine/nodes/Layer.h"

class EventLayer : public engine::Layer {
public:
    static EventLayer* create();
};
