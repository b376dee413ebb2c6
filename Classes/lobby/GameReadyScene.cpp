/*
 * Wraps one preparation layer in a scene; if the layer cannot be created, init still succeeds
 * without it.
 */
#include "lobby/GameReadyScene.h"

#include "lobby/GameReadyLayer.h"

GameReadyScene* GameReadyScene::create() {
    return engine::createDefault<GameReadyScene>();
}

bool GameReadyScene::init() {
    if (!Scene::init()) return false;
    setTag(5);
    if (GameReadyLayer* layer = GameReadyLayer::create()) addChild(layer);
    return true;
}
