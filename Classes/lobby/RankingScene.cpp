/*
 * Wraps one RankingLayer in a scene; init succeeds even when the layer cannot be made.
 */
#include "lobby/RankingScene.h"

#include "lobby/RankingLayer.h"

RankingScene* RankingScene::create() {
    return engine::createDefault<RankingScene>();
}

bool RankingScene::init() {
    if (!Scene::init()) return false;
    setTag(2);
    if (RankingLayer* layer = RankingLayer::create()) addChild(layer);
    return true;
}
