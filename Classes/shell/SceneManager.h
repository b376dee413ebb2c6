#pragma once
// The one switch between screens. This first form builds a plain scene tagged with its type,
// carries the network node into it (not into the network-error scene) and runs or replaces the
// running scene; the screens and their decoration join it as they are built.

#include "shell/SceneType.h"

namespace engine {
class Scene;
}

class SceneManager {
public:
    static SceneManager* instance();
    virtual ~SceneManager() = default;

    // Builds the scene of `type` and makes it the next scene; values outside 1..20 change nothing.
    void ChangeScene(SceneType type);
    void SetNextScene(engine::Scene* scene);
    void LogSceneChanged(SceneType type) { (void)type; }

private:
    SceneManager() = default;
};
