#include "support/game/SceneLookup.h"

#include "engine/base/Director.h"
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
#include "play/GameScene.h"
#include "shell/DevTestScene.h"
#include "shell/HackingScene.h"
#include "shell/SceneType.h"

namespace zolt::test {

namespace {
template <typename T>
bool is(const engine::Scene* s) {
    return dynamic_cast<const T*>(s) != nullptr;
}
}  // namespace

int sceneTypeOf(const engine::Scene* s) {
    if (!s) return -1;
    if (is<LoadingScene>(s)) return SCENE_LOADING;
    if (is<RankingScene>(s)) return SCENE_RANKING;
    if (is<WelcomeScene>(s)) return SCENE_WELCOME;
    if (is<SignupScene>(s)) return SCENE_SIGNUP;
    if (is<GameReadyScene>(s)) return SCENE_GAME_READY;
    if (is<GameScene>(s)) return SCENE_GAME;
    if (is<ResultScoreScene>(s)) return SCENE_RESULT_SCORE;
    if (is<LevelUpScene>(s)) return SCENE_LEVEL_UP;
    if (is<HighScoreScene>(s)) return SCENE_HIGH_SCORE;
    if (is<RankUpScene>(s)) return SCENE_RANK_UP;
    if (is<RankUpShareScene>(s)) return SCENE_RANK_UP_SHARE;
    if (is<SettingScene>(s)) return SCENE_SETTING;
    if (is<MyInfoScene>(s)) return SCENE_MY_INFO;
    if (is<LastWeekScene>(s)) return SCENE_LAST_WEEK;
    if (is<FindFriendScene>(s)) return SCENE_FIND_FRIEND;
    if (is<ResultTmpScene>(s)) return SCENE_RESULT_TMP;
    if (is<DevTestScene>(s)) return SCENE_DEV_TEST;
    if (is<HackingScene>(s)) return SCENE_HACKING;
    if (is<MaintenanceScene>(s)) return SCENE_MAINTENANCE;
    if (is<NetworkErrorScene>(s)) return SCENE_NETWORK_ERROR;
    return -1;
}

int runningSceneType() {
    return sceneTypeOf(engine::Director::getInstance()->getRunningScene());
}

}  // namespace zolt::test
