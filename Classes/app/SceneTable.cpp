/*
 * Describes the scenes as constant data: a row holds the scene's type, name and switches plus
 * pointers to functions generated from its class, so building the table makes no scene. The rows,
 * their count and two helper functions are bundled in one table object, and Install gives the
 * scene manager that object's address. The table has static storage, so the pointer stays good
 * while the program runs.
 */
#include "app/SceneTable.h"

#include <iterator>

#include "entry/DevTestScene.h"
#include "entry/HackingScene.h"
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
#include "widgets/KeyBackClickExit.h"
#include "widgets/KeyBackClickMainmenu.h"

namespace {

using Back = SceneManager::BackKey;

// Gives the class's own create function the common return type engine::Scene*, so rows of
// different classes can share one pointer type. A null from create is passed on.
template <typename T>
engine::Scene* Make() {
    return T::create();
}

// Works by dynamic_cast, so an object of a class derived from T also passes, and a null scene
// gives false.
template <typename T>
bool Is(const engine::Scene* scene) {
    return dynamic_cast<const T*>(scene) != nullptr;
}

// The ambient sound and the network node, or not.
constexpr bool kSound = true;
constexpr bool kNoSound = false;
constexpr bool kNetwork = true;
constexpr bool kNoNetwork = false;

// One template argument supplies both the create function and the class test, so these two cannot
// disagree. The type and the name are separate arguments and must be matched to the class by hand.
// Sound and network are neighbouring bools that would compile if swapped, which is why the rows
// use the named constants.
template <typename T>
constexpr SceneManager::Row RowOf(SceneType type, const char* name, Back back, bool sound, bool network) {
    return {type, name, &Make<T>, back, sound, network, &Is<T>};
}

// The game screen has neither ambient sound nor a back key; the error screen leaves the network
// node where it is; game ready, settings, my info and find friend return to the ranking hub.
const SceneManager::Row kRows[] = {
    RowOf<LoadingScene>(SCENE_LOADING, "LoadingScene", Back::kExitQuestion, kSound, kNetwork),
    RowOf<RankingScene>(SCENE_RANKING, "RankingScene", Back::kExitQuestion, kSound, kNetwork),
    RowOf<WelcomeScene>(SCENE_WELCOME, "WelcomeScene", Back::kExitQuestion, kSound, kNetwork),
    RowOf<SignupScene>(SCENE_SIGNUP, "SignupScene", Back::kExitQuestion, kSound, kNetwork),
    RowOf<GameReadyScene>(SCENE_GAME_READY, "GameReadyScene", Back::kMainMenu, kSound, kNetwork),
    RowOf<GameScene>(SCENE_GAME, "GameScene", Back::kNone, kNoSound, kNetwork),
    RowOf<ResultScoreScene>(SCENE_RESULT_SCORE, "ResultScoreScene", Back::kExitQuestion, kSound, kNetwork),
    RowOf<LevelUpScene>(SCENE_LEVEL_UP, "LevelUpScene", Back::kExitQuestion, kSound, kNetwork),
    RowOf<HighScoreScene>(SCENE_HIGH_SCORE, "HighScoreScene", Back::kExitQuestion, kSound, kNetwork),
    RowOf<RankUpScene>(SCENE_RANK_UP, "RankUpScene", Back::kExitQuestion, kSound, kNetwork),
    RowOf<RankUpShareScene>(SCENE_RANK_UP_SHARE, "RankUpShareScene", Back::kExitQuestion, kSound, kNetwork),
    RowOf<SettingScene>(SCENE_SETTING, "SettingScene", Back::kMainMenu, kSound, kNetwork),
    RowOf<MyInfoScene>(SCENE_MY_INFO, "MyInfoScene", Back::kMainMenu, kSound, kNetwork),
    RowOf<LastWeekScene>(SCENE_LAST_WEEK, "LastWeekScene", Back::kExitQuestion, kSound, kNetwork),
    RowOf<FindFriendScene>(SCENE_FIND_FRIEND, "FindFriendScene", Back::kMainMenu, kSound, kNetwork),
    RowOf<ResultTmpScene>(SCENE_RESULT_TMP, "ResultTmpScene", Back::kExitQuestion, kSound, kNetwork),
    RowOf<DevTestScene>(SCENE_DEV_TEST, "DevTestScene", Back::kExitQuestion, kSound, kNetwork),
    RowOf<HackingScene>(SCENE_HACKING, "HackingScene", Back::kExitQuestion, kSound, kNetwork),
    RowOf<MaintenanceScene>(SCENE_MAINTENANCE, "MaintenanceScene", Back::kExitQuestion, kSound, kNetwork),
    RowOf<NetworkErrorScene>(SCENE_NETWORK_ERROR, "NetworkErrorScene", Back::kExitQuestion, kSound,
                             kNoNetwork),
};

// A null result means no back-key layer, as for GameScene with kNone. A new BackKey value needs
// its own case here, or it falls into the default and its scenes get no layer.
engine::Node* MakeBackKey(Back back) {
    switch (back) {
        case Back::kExitQuestion:
            return KeyBackClickExit::create();
        case Back::kMainMenu:
            return KeyBackClickMainmenu::create();
        default:
            return nullptr;
    }
}

// A plain function, so that the table can hold its address. It works on the one shared
// PacketReceiverNode, not on a new node for the scene.
void CarryNetwork(engine::Scene* scene) {
    PacketReceiverNode::instance()->CarryInto(scene);
}

// The count comes from the array itself, 20 rows at present, so a row added above is included
// without another edit.
const SceneManager::Table kTable = {kRows, std::size(kRows), &MakeBackKey, &CarryNetwork};

}  // namespace

namespace SceneTable {

const SceneManager::Table& Get() {
    return kTable;
}

void Install() {
    SceneManager::InstallTable(&kTable);
}

}  // namespace SceneTable
