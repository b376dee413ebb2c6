/*
 * Wraps the console layer in a scene, which stays valid but empty without it.
 */
#include "entry/HackingScene.h"

#include "entry/HackingLayer.h"

HackingScene* HackingScene::create() {
    return engine::createDefault<HackingScene>();
}

bool HackingScene::init() {
    if (!Scene::init()) return false;
    if (HackingLayer* layer = HackingLayer::create()) addChild(layer);
    return true;
}
