#pragma once
// The one switch between screens: builds the scene of a type, decorates it with what every
// screen carries (ambient sound, back key, the network node with a showing loading overlay, the
// log uploader, the go-to-loading action) and hands it to the director.

#include "shell/SceneType.h"

namespace engine {
class CallFunc;
class Scene;
}  // namespace engine

class SceneManager {
public:
    // Builds the scene of one type; null when it could not be built.
    typedef engine::Scene* (*CreateFunction)();

    static SceneManager* instance();
    virtual ~SceneManager();

    // Builds the scene of `type` and makes it the next scene. Values outside 1..20 and a scene
    // that could not be built (a client-log line) keep the running scene. A change asked for
    // while the scene is built wins: this call then stops after the build.
    void ChangeScene(SceneType type);
    // Gives the scene the go-to-loading action and a log uploader, then runs it or replaces the
    // running scene with it.
    void SetNextScene(engine::Scene* scene);
    void LogSceneChanged(SceneType type) { (void)type; }

    // The create function of each type; tests swap them. Null for values outside 1..20.
    static CreateFunction GetCreateFunction(int type);
    // Puts `function` in the table (null restores the built-in one); returns the one it replaced.
    static CreateFunction SetCreateFunction(SceneType type, CreateFunction function);

    // The action every scene carries as its user object.
    engine::CallFunc* go_to_loading() const { return go_to_loading_; }

private:
    SceneManager();
    void Decorate(engine::Scene* scene, SceneType type);

    engine::CallFunc* go_to_loading_ = nullptr;
    // Builds under way, and whether a change was asked for during the innermost one.
    int building_ = 0;
    bool changed_while_building_ = false;
};
