#include "entry/NetworkErrorScene.h"

#include "engine/text/Label.h"

NetworkErrorScene* NetworkErrorScene::create() {
    return engine::createDefault<NetworkErrorScene>();
}

bool NetworkErrorScene::init() {
    if (!Scene::init()) return false;
    engine::Label* name = engine::Label::create("NetworkErrorScene", "", 32);
    if (name) {
        name->setPosition(engine::Point(320, 480));
        addChild(name);
    }
    return true;
}
