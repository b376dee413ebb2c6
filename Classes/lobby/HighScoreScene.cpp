/*
 * Wraps the layer in a scene tagged SCENE_HIGH_SCORE; if the layer cannot be made, the scene still
 * comes up empty.
 */
#include "lobby/HighScoreScene.h"

#include "lobby/HighScoreLayer.h"
#include "shell/SceneType.h"

HighScoreScene* HighScoreScene::create() {
    return engine::createDefault<HighScoreScene>();
}

bool HighScoreScene::init() {
    if (!Scene::init()) return false;
    setTag(SCENE_HIGH_SCORE);
    if (HighScoreLayer* layer = HighScoreLayer::create()) addChild(layer);
    return true;
}
