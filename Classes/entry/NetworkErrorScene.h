#pragma once
// The end of the network error path: one popup saying the connection is too poor and the client
// closes; its confirm button ends the application. No request completion reaches this scene.

#include "engine/nodes/Scene.h"

class NetworkErrorScene : public engine::Scene {
public:
    static NetworkErrorScene* create();
    // Adds one NetworkErrorPopUp.
    bool init() override;
    // No control calls it.
    void CloseButtonEventCallback(engine::Ref* sender) { (void)sender; }
};
