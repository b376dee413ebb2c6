#pragma once
// The maintenance screen: the maintenance page in the platform web view with one OK button
// under it; OK closes the page and ends the application. Leaving the scene in any way closes the
// page.

#include "engine/nodes/Scene.h"

class MaintenanceScene : public engine::Scene {
public:
    static MaintenanceScene* create();
    ~MaintenanceScene() override;
    // Opens and shows the page, then the OK button.
    bool init() override;
    // Closes the page and ends the application.
    void CloseButtonEventCallback(engine::Ref* sender);
};
