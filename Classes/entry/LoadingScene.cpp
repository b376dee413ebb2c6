/*
 * Builds a scene tagged SCENE_LOADING that starts with the logo layer, which later adds the
 * loading layer beside itself.
 */
#include "entry/LoadingScene.h"

#include "entry/LogoLayer.h"
#include "shell/SceneType.h"

LoadingScene* LoadingScene::create() {
    return engine::createDefault<LoadingScene>();
}

bool LoadingScene::init() {
    if (!Scene::init()) return false;
    setTag(SCENE_LOADING);
    if (LogoLayer* logo = LogoLayer::create()) addChild(logo);
    return true;
}
