#pragma once
// The one switch between screens: builds the scene of a type, decorates it with what every
// screen carries (ambient sound, back key, the network node with a showing loading overlay, the
// log uploader, the go-to-loading action) and hands it to the director. What each type is and
// gets comes from the scene table the application installs at launch (app/SceneTable).

#include <cstddef>

#include "shell/SceneType.h"

namespace engine {
class CallFunc;
class Node;
class Scene;
}  // namespace engine

class SceneManager {
public:
    // Builds the scene of one type; null when it could not be built.
    typedef engine::Scene* (*CreateFunction)();

    // The back key a scene gets.
    enum class BackKey { kNone, kExitQuestion, kMainMenu };

    // One row of the scene table.
    struct Row {
        SceneType type;
        // The scene's class name, for logs and tests.
        const char* name;
        CreateFunction create;
        BackKey back;
        // Whether the scene gets the ambient sound node.
        bool ambient_sound;
        // Whether the network node (and a showing overlay) is carried into the scene.
        bool carries_network;
        // Whether a scene is of this row's class.
        bool (*is)(const engine::Scene* scene);
    };

    // The table with the makers of the decoration's nodes that live above this layer.
    struct Table {
        const Row* rows;
        size_t count;
        // The back-key node of a kind other than kNone; null when it could not be made.
        engine::Node* (*make_back_key)(BackKey back);
        // Moves the network node (and a showing overlay) into the scene.
        void (*carry_network)(engine::Scene* scene);
    };

    static SceneManager* instance();
    virtual ~SceneManager();

    // Installs the scene table (kept by pointer; rows outside 1..20 are ignored). Until one is
    // installed no type can be built.
    static void InstallTable(const Table* table);
    // The row of `type`; null for values outside 1..20 or without a row.
    static const Row* GetRow(int type);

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
    // Puts `function` in place of the row's (null restores the row's); returns the one it
    // replaced.
    static CreateFunction SetCreateFunction(SceneType type, CreateFunction function);

    // The action every scene carries as its user object.
    engine::CallFunc* go_to_loading() const { return go_to_loading_; }

private:
    SceneManager();
    void Decorate(engine::Scene* scene, const Row& row);

    engine::CallFunc* go_to_loading_ = nullptr;
    // Builds under way, and whether a change was asked for during the innermost one.
    int building_ = 0;
    bool changed_while_building_ = false;
};
