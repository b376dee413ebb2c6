/*
 * Keeps one heap-allocated node whose GoToLoading asks SceneManager for the loading scene.
 */
#include "shell/RunLoading.h"

#include "shell/SceneManager.h"

RunLoading* RunLoading::instance() {
    static RunLoading* node = [] {
        auto* n = new RunLoading();
        n->init();
        return n;
    }();
    return node;
}

void RunLoading::GoToLoading() {
    SceneManager::instance()->ChangeScene(SCENE_LOADING);
}
