/*
 * Accepts a null test layer and then remains a valid, empty scene.
 */
#include "entry/DevTestScene.h"

#include "entry/DevTestLayer.h"

DevTestScene* DevTestScene::create() {
    return engine::createDefault<DevTestScene>();
}

bool DevTestScene::init() {
    if (!Scene::init()) return false;
    if (DevTestLayer* layer = DevTestLayer::create()) addChild(layer);
    return true;
}
