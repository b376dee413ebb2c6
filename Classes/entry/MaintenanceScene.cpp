/*
 * Opens the maintenance page in the platform's web view and places one OK button that ends the
 * application.
 */
#include "entry/MaintenanceScene.h"

#include "engine/base/Director.h"
#include "engine/nodes/Layer.h"
#include "entry/ScreenRows.h"
#include "shell/Endpoints.h"
#include "shell/Platform.h"
#include "widgets/CommonButton.h"
#include "widgets/Place.h"

namespace {
const ButtonLook kOk = {{"common/btn_result_ok.png", {}, {}, "common/btn_result_ok_selected.png"},
                        {{0.5f, 0}, {320, 15}}};
}  // namespace

MaintenanceScene* MaintenanceScene::create() {
    return engine::createDefault<MaintenanceScene>();
}

// The web view belongs to the platform, not to the node tree, so removing the scene's children
// would not close it.
MaintenanceScene::~MaintenanceScene() {
    Platform::CloseWebView();
}

bool MaintenanceScene::init() {
    if (!Scene::init()) return false;
    Platform::OpenWebView(GetMaintenanceURL());
    Platform::ShowWebView();
    engine::Layer* layer = engine::Layer::create();
    // Without a layer the scene still succeeds, showing the page but no button.
    if (!layer) return true;
    addChild(layer);
    PlaceButton(layer, kOk, this,
                static_cast<engine::MenuSelector>(&MaintenanceScene::CloseButtonEventCallback));
    return true;
}

void MaintenanceScene::CloseButtonEventCallback(engine::Ref*) {
    // Closes the page before the director ends; the destructor's later call may repeat this.
    Platform::CloseWebView();
    engine::Director::getInstance()->end();
}
