#include "shell/SceneManager.h"

#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "net/PacketReceiverNode.h"

SceneManager* SceneManager::instance() {
    static SceneManager manager;
    return &manager;
}

void SceneManager::ChangeScene(SceneType type) {
    if (type < SCENE_LOADING || type > SCENE_NETWORK_ERROR) return;
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return;
    scene->setTag(type);
    if (type != SCENE_NETWORK_ERROR) PacketReceiverNode::instance()->CarryInto(scene);
    LogSceneChanged(type);
    SetNextScene(scene);
}

void SceneManager::SetNextScene(engine::Scene* scene) {
    engine::Director* director = engine::Director::getInstance();
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
}
