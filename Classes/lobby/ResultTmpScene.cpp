/*
 * Holds the jump menu layer; if that cannot be made, the scene still opens, but empty.
 */
#include "lobby/ResultTmpScene.h"

#include "lobby/ResultTmpLayer.h"
#include "shell/SceneType.h"

ResultTmpScene* ResultTmpScene::create() {
    return engine::createDefault<ResultTmpScene>();
}

bool ResultTmpScene::init() {
    if (!Scene::init()) return false;
    if (ResultTmpLayer* layer = ResultTmpLayer::create()) addChild(layer);
    return true;
}
