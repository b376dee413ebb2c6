#include "shell/SceneManager.h"

#include <string>

#include "engine/actions/ActionInstant.h"
#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "entry/LoadingScene.h"
#include "entry/MaintenanceScene.h"
#include "entry/NetworkErrorScene.h"
#include "entry/SettingScene.h"
#include "entry/SignupScene.h"
#include "entry/WelcomeScene.h"
#include "lobby/FindFriendScene.h"
#include "lobby/GameReadyScene.h"
#include "lobby/HighScoreScene.h"
#include "lobby/LastWeekScene.h"
#include "lobby/LevelUpScene.h"
#include "lobby/MyInfoScene.h"
#include "lobby/RankUpScene.h"
#include "lobby/RankUpShareScene.h"
#include "lobby/RankingScene.h"
#include "lobby/ResultScoreScene.h"
#include "lobby/ResultTmpScene.h"
#include "net/PacketReceiverNode.h"
#include "play/GameScene.h"
#include "shell/DevTestScene.h"
#include "shell/EnvSoundNode.h"
#include "shell/HackingScene.h"
#include "shell/Logger.h"
#include "shell/LoggerNode.h"
#include "shell/RunLoading.h"
#include "widgets/KeyBackClickExit.h"
#include "widgets/KeyBackClickMainmenu.h"

namespace {

template <typename T>
engine::Scene* Make() {
    return T::create();
}

// Indexed by SceneType; entry 0 is unused.
const SceneManager::CreateFunction kBuiltIn[SCENE_NETWORK_ERROR + 1] = {
    nullptr,
    &Make<LoadingScene>,
    &Make<RankingScene>,
    &Make<WelcomeScene>,
    &Make<SignupScene>,
    &Make<GameReadyScene>,
    &Make<GameScene>,
    &Make<ResultScoreScene>,
    &Make<LevelUpScene>,
    &Make<HighScoreScene>,
    &Make<RankUpScene>,
    &Make<RankUpShareScene>,
    &Make<SettingScene>,
    &Make<MyInfoScene>,
    &Make<LastWeekScene>,
    &Make<FindFriendScene>,
    &Make<ResultTmpScene>,
    &Make<DevTestScene>,
    &Make<HackingScene>,
    &Make<MaintenanceScene>,
    &Make<NetworkErrorScene>,
};

SceneManager::CreateFunction g_table[SCENE_NETWORK_ERROR + 1] = {};

bool IsSceneType(int type) {
    return type >= SCENE_LOADING && type <= SCENE_NETWORK_ERROR;
}

// The scenes whose back key returns to the ranking hub: game ready, settings, my info and find
// friend.
const unsigned kMainmenuBackMask = 0xB020;

}  // namespace

SceneManager* SceneManager::instance() {
    static SceneManager manager;
    return &manager;
}

SceneManager::SceneManager() {
    go_to_loading_ = engine::CallFunc::create(
        RunLoading::instance(), static_cast<engine::CallFuncSelector>(&RunLoading::GoToLoading));
    if (go_to_loading_) go_to_loading_->retain();
}

SceneManager::~SceneManager() {
    if (go_to_loading_) go_to_loading_->release();
}

SceneManager::CreateFunction SceneManager::GetCreateFunction(int type) {
    if (!IsSceneType(type)) return nullptr;
    return g_table[type] ? g_table[type] : kBuiltIn[type];
}

SceneManager::CreateFunction SceneManager::SetCreateFunction(SceneType type, CreateFunction function) {
    if (!IsSceneType(type)) return nullptr;
    CreateFunction old = GetCreateFunction(type);
    g_table[type] = function;
    return old;
}

void SceneManager::ChangeScene(SceneType type) {
    CreateFunction create = GetCreateFunction(type);
    if (!create) return;
    // An outer build in progress loses to this change.
    if (building_ > 0) changed_while_building_ = true;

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
    Decorate(scene, type);
    LogSceneChanged(type);
    SetNextScene(scene);
}

void SceneManager::Decorate(engine::Scene* scene, SceneType type) {
    if (type != SCENE_GAME) {
        if (EnvSoundNode* sound = EnvSoundNode::create()) scene->addChild(sound, 0);
    }
    if (type != SCENE_GAME) {
        engine::Node* back = nullptr;
        if (type <= 15 && (kMainmenuBackMask & (1u << type)) != 0)
            back = KeyBackClickMainmenu::create();
        else
            back = KeyBackClickExit::create();
        if (back) scene->addChild(back, 2);
    }
    if (type != SCENE_NETWORK_ERROR) PacketReceiverNode::instance()->CarryInto(scene);
}

void SceneManager::SetNextScene(engine::Scene* scene) {
    scene->setUserObject(go_to_loading_);
    if (LoggerNode* uploader = LoggerNode::create()) scene->addChild(uploader);
    engine::Director* director = engine::Director::getInstance();
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
}
