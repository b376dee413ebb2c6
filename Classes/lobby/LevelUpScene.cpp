/*
 * Tags the scene and adds one LevelUpLayer; the scene still opens, empty, if the layer can't be
 * made.
 */
#include "lobby/LevelUpScene.h"

#include "lobby/LevelUpLayer.h"
#include "shell/SceneType.h"

LevelUpScene* LevelUpScene::create() {
    return engine::createDefault<LevelUpScene>();
}

bool LevelUpScene::init() {
    if (!Scene::init()) return false;
    setTag(SCENE_LEVEL_UP);
    if (LevelUpLayer* layer = LevelUpLayer::create()) addChild(layer);
    return true;
}
