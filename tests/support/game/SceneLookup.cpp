/*
 * Tries a scene against each row of the scene table in type order and returns the first type whose
 * class test accepts it, skipping missing rows.
 */
#include "support/game/SceneLookup.h"

#include "engine/base/Director.h"
#include "shell/SceneManager.h"

namespace zolt::test {

int sceneTypeOf(const engine::Scene* s) {
    if (!s) return -1;
    for (int type = SCENE_LOADING; type <= SCENE_NETWORK_ERROR; ++type) {
        const SceneManager::Row* row = SceneManager::GetRow(type);
        if (row && row->is(s)) return type;
    }
    return -1;
}

int runningSceneType() {
    return sceneTypeOf(engine::Director::getInstance()->getRunningScene());
}

}  // namespace zolt::test
