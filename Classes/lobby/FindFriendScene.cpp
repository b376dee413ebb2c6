/*
 * Wraps the find-friend layer in a tagged scene; if the layer cannot be made, the scene still
 * comes up empty.
 */
#include "lobby/FindFriendScene.h"

#include "lobby/FindFriendLayer.h"
#include "shell/SceneType.h"

FindFriendScene* FindFriendScene::create() {
    return engine::createDefault<FindFriendScene>();
}

bool FindFriendScene::init() {
    if (!Scene::init()) return false;
    setTag(SCENE_FIND_FRIEND);
    layer_ = FindFriendLayer::create();
    if (layer_) addChild(layer_);
    return true;
}
