/*
 * Builds the settings scene from its tag and one SettingLayer; if the layer fails, the scene still
 * opens, empty.
 */
#include "entry/SettingScene.h"

#include "entry/SettingLayer.h"
#include "shell/SceneType.h"

SettingScene* SettingScene::create() {
    return engine::createDefault<SettingScene>();
}

bool SettingScene::init() {
    if (!Scene::init()) return false;
    setTag(SCENE_SETTING);
    if (SettingLayer* layer = SettingLayer::create()) addChild(layer);
    return true;
}
