/*
 * Builds a scene tagged SCENE_RANK_UP_SHARE around one RankUpShare layer; init() succeeds even if
 * that layer can't be made.
 */
#include "lobby/RankUpShareScene.h"

#include "lobby/RankUpShare.h"
#include "shell/SceneType.h"

RankUpShareScene* RankUpShareScene::create() {
    return engine::createDefault<RankUpShareScene>();
}

bool RankUpShareScene::init() {
    if (!Scene::init()) return false;
    setTag(SCENE_RANK_UP_SHARE);
    if (RankUpShare* layer = RankUpShare::create()) addChild(layer);
    return true;
}
