/*
 * Builds a scene around one NetworkErrorPopUp; if the popup cannot be created, the scene still
 * succeeds, empty.
 */
#include "entry/NetworkErrorScene.h"

#include "entry/NetworkErrorPopUp.h"

NetworkErrorScene* NetworkErrorScene::create() {
    return engine::createDefault<NetworkErrorScene>();
}

bool NetworkErrorScene::init() {
    if (!Scene::init()) return false;
    if (NetworkErrorPopUp* popup = NetworkErrorPopUp::create()) addChild(popup);
    return true;
}
