/*
 * Turns a scene type into a running scene: look up its row, call its create function, decorate the
 * result and hand it to the director. InstallTable has to run before the first ChangeScene, which
 * returns silently when a type has no row. Test functions are kept apart from the rows, so
 * installing another table leaves them in place. A create function may itself call ChangeScene,
 * and the build counter and flag let the outer call notice this and give up its own scene.
 */
#include "shell/SceneManager.h"

#include <string>

#include "engine/actions/ActionInstant.h"
#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "shell/EnvSoundNode.h"
#include "shell/Logger.h"
#include "shell/LoggerNode.h"
#include "shell/RunLoading.h"

namespace {

const SceneManager::Table* g_installed = nullptr;
// Indexed by SceneType; entry 0 is unused.
const SceneManager::Row* g_rows[SCENE_NETWORK_ERROR + 1] = {};
// The create functions tests put in place of the rows'.
SceneManager::CreateFunction g_swapped[SCENE_NETWORK_ERROR + 1] = {};

bool IsSceneType(int type) {
    return type >= SCENE_LOADING && type <= SCENE_NETWORK_ERROR;
}

}  // namespace

SceneManager* SceneManager::instance() {
    static SceneManager manager;
    return &manager;
}

SceneManager::SceneManager() {
    go_to_loading_ = engine::CallFunc::create(
        RunLoading::instance(), static_cast<engine::CallFuncSelector>(&RunLoading::GoToLoading));
    // The manager holds its own reference because the action is shared by scene after scene; the
    // destructor gives it back.
    if (go_to_loading_) go_to_loading_->retain();
}

SceneManager::~SceneManager() {
    if (go_to_loading_) go_to_loading_->release();
}

void SceneManager::InstallTable(const Table* table) {
    g_installed = table;
    // Cleared first so that types missing from the new table do not keep pointers into the
    // previous one. If two rows share a type, the later one wins.
    for (const Row*& row : g_rows) row = nullptr;
    if (!table) return;
    for (size_t i = 0; i < table->count; ++i) {
        const Row& row = table->rows[i];
        if (IsSceneType(row.type)) g_rows[row.type] = &row;
    }
}

const SceneManager::Row* SceneManager::GetRow(int type) {
    return IsSceneType(type) ? g_rows[type] : nullptr;
}

// A swapped function comes before the row's. It is returned even for a type without a row, but
// ChangeScene still refuses such a type.
SceneManager::CreateFunction SceneManager::GetCreateFunction(int type) {
    if (!IsSceneType(type)) return nullptr;
    if (g_swapped[type]) return g_swapped[type];
    return g_rows[type] ? g_rows[type]->create : nullptr;
}

SceneManager::CreateFunction SceneManager::SetCreateFunction(SceneType type, CreateFunction function) {
    if (!IsSceneType(type)) return nullptr;
    CreateFunction old = GetCreateFunction(type);
    g_swapped[type] = function;
    return old;
}

void SceneManager::ChangeScene(SceneType type) {
    const Row* row = GetRow(type);
    CreateFunction create = GetCreateFunction(type);
    if (!row || !create) return;
    // An outer build in progress loses to this change.
    if (building_ > 0) changed_while_building_ = true;

    // The flag is saved and cleared so that this build sees only changes made during itself, then
    // restored for the build around it. If A's create function asks for B, B sets the flag, saves
    // true, builds with it cleared and puts true back; A then reads true and stops.
    const bool outer_changed = changed_while_building_;
    changed_while_building_ = false;
    ++building_;
    engine::Scene* scene = create();
    --building_;
    const bool superseded = changed_while_building_;
    changed_while_building_ = outer_changed;
    if (superseded) return;  // the inner change has made its scene the next one
    if (!scene) {
        WriteLog("[SceneManager] scene " + std::to_string(static_cast<int>(type)) + " could not be built",
                 LOG_ERROR);
        return;
    }
    Decorate(scene, *row);
    LogSceneChanged(type);
    SetNextScene(scene);
}

void SceneManager::Decorate(engine::Scene* scene, const Row& row) {
    if (row.ambient_sound) {
        if (EnvSoundNode* sound = EnvSoundNode::create()) scene->addChild(sound, 0);
    }
    // The row comes from the installed table, so g_installed is used without a null check; the
    // table's maker functions may be null and are tested.
    if (row.back != BackKey::kNone && g_installed->make_back_key) {
        if (engine::Node* back = g_installed->make_back_key(row.back)) scene->addChild(back, 2);
    }
    if (row.carries_network && g_installed->carry_network) g_installed->carry_network(scene);
}

void SceneManager::SetNextScene(engine::Scene* scene) {
    scene->setUserObject(go_to_loading_);
    if (LoggerNode* uploader = LoggerNode::create()) scene->addChild(uploader);
    engine::Director* director = engine::Director::getInstance();
    // The director needs runWithScene for the first scene; later ones replace the scene that is
    // running.
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
}
