/*
 * Wraps the profile layer in a tagged scene; init still succeeds when the layer cannot be created.
 */
#include "lobby/MyInfoScene.h"

#include "lobby/MyInfoLayer.h"
#include "shell/SceneType.h"

MyInfoScene* MyInfoScene::create() {
    return engine::createDefault<MyInfoScene>();
}

bool MyInfoScene::init() {
    if (!Scene::init()) return false;
    setTag(SCENE_MY_INFO);
    if (MyInfoLayer* layer = MyInfoLayer::create()) addChild(layer);
    return true;
}
