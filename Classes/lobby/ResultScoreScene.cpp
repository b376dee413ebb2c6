/*
 * Tags itself as the result scene and holds one score layer; without that layer it still opens,
 * empty.
 */
#include "lobby/ResultScoreScene.h"

#include "lobby/ResultScoreLayer.h"
#include "shell/SceneType.h"

ResultScoreScene* ResultScoreScene::create() {
    return engine::createDefault<ResultScoreScene>();
}

bool ResultScoreScene::init() {
    if (!Scene::init()) return false;
    setTag(SCENE_RESULT_SCORE);
    if (ResultScoreLayer* layer = ResultScoreLayer::create()) addChild(layer);
    return true;
}
