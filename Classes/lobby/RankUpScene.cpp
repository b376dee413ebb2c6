/*
 * Builds a scene that holds one RankUpLayer; if the layer can't be made, init() still succeeds.
 */
#include "lobby/RankUpScene.h"

#include "lobby/RankUpLayer.h"
#include "shell/SceneType.h"

RankUpScene* RankUpScene::create() {
    return engine::createDefault<RankUpScene>();
}

bool RankUpScene::init() {
    if (!Scene::init()) return false;
    if (RankUpLayer* layer = RankUpLayer::create()) addChild(layer);
    return true;
}
