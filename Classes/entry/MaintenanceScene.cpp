#include "entry/MaintenanceScene.h"

#include "engine/text/Label.h"

MaintenanceScene* MaintenanceScene::create() {
    return engine::createDefault<MaintenanceScene>();
}

bool MaintenanceScene::init() {
    if (!Scene::init()) return false;
    engine::Label* name = engine::Label::create("MaintenanceScene", "", 32);
    if (name) {
        name->setPosition(engine::Point(320, 480));
        addChild(name);
    }
    return true;
}
