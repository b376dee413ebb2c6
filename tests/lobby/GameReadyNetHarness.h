#pragma once
// The game preparation screen against the fake game server: the lobby model, the hub and the
// preparation screen built for real, the player's friends ranking, and the screen opened.

#include <vector>

#include "LobbyHarness.h"
#include "engine/base/Director.h"
#include "lobby/GameReadyLayer.h"
#include "shell/SceneManager.h"
#include "support/game/NetHarness.h"

namespace zolt::test {

class GameReadyNetHarness : public NetHarness {
protected:
    static constexpr int64_t kMe = 1000;

    void SetUp() override {
        NetHarness::SetUp();
        if (!useGeneratedResources()) GTEST_SKIP() << "no generated resource tree";
        PrepareLobbyModel();
        SceneManager::SetCreateFunction(SCENE_RANKING, nullptr);
        SceneManager::SetCreateFunction(SCENE_GAME_READY, nullptr);
        SetFriendsRanking({{2001, 10}, {kMe, 5}}, 5);
    }
    void TearDown() override {
        ClearPlayerModel();
        NetHarness::TearDown();
        TextManager::instance()->Init();
    }
    GameReadyLayer* open() {
        SceneManager::instance()->ChangeScene(SCENE_GAME_READY);
        step();
        std::vector<GameReadyLayer*> layers = findAll<GameReadyLayer>(director()->getRunningScene());
        return layers.size() == 1 ? layers[0] : nullptr;
    }
};

}  // namespace zolt::test
