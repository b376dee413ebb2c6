#pragma once
// The game fixtures with the request pipeline running: the real sender thread with short timings,
// the network front pointed at a server on 127.0.0.1, and a running scene that carries the network
// node. NetHarness answers with the scripted fake game server; DevServerHarness
// (support/game/DevServerHarness.h) with the dev game server.

#include <chrono>
#include <cstdint>
#include <thread>

#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "net/MobileNetwork.h"
#include "net/PacketReceiverNode.h"
#include "network/MobileSender.h"
#include "shell/SceneManager.h"
#include "support/game/GameHarness.h"
#include "support/game/PlainScenes.h"
#include "support/game/SceneLookup.h"
#include "support/gameserver/FakeGameServer.h"

namespace zolt::test {

class PipelineHarness : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        // The overlay's pictures.
        for (const char* name : {"blank.png", "loading/msg_network.png", "loading/tip01.png", "loading/tip02.png",
                                 "loading/tip03.png", "loading/tip04.png", "loading/tip05.png", "loading/tip06.png"})
            writePng(name, 4, 4);
        MobileSenderSettings settings;
        settings.retry_interval_ms = 1;
        settings.stall_sleep_ms = 1;
        settings.socket_timeout_ms = 2000;
        settings.idle_sleep_ms = 1;
        CSingleton<MobileSender>::Get()->SetSettings(settings);
        // Scenes 2 and 5 host the pipeline without their screens, whose requests would change
        // what the tests count; screen tests restore them (SetCreateFunction with null).
        SceneManager::SetCreateFunction(SCENE_RANKING, &PlainRankingScene);
        SceneManager::SetCreateFunction(SCENE_GAME_READY, &PlainGameReadyScene);
    }
    void TearDown() override {
        CSingleton<MobileNetwork>::Get()->Quit();
        GameHarness::TearDown();
    }

    // Points the network front at 127.0.0.1:port and opens the ranking hub, which carries the
    // network node.
    void connectTo(uint16_t port) {
        CSingleton<MobileNetwork>::Get()->Init("127.0.0.1", port, ZoltNetworkErrorCallbackFunc);
        SceneManager::instance()->ChangeScene(SCENE_RANKING);
        step();
    }

    // One frame a millisecond: replies take real time, and the game's time keeps near it.
    void betweenFrames() override { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

    // The running scene's SceneType.
    int runningTag() { return runningSceneType(); }
    PacketReceiverNode* node() { return PacketReceiverNode::instance(); }
};

class NetHarness : public PipelineHarness {
protected:
    void SetUp() override {
        PipelineHarness::SetUp();
        ASSERT_TRUE(server.Start());
        server.StartBackground();
        connectTo(server.port());
    }
    void TearDown() override {
        CSingleton<MobileNetwork>::Get()->Quit();
        server.StopBackground();
        PipelineHarness::TearDown();
    }

    // Requests of the command the fake server has received so far.
    size_t requestsOf(uint16_t command) const {
        size_t n = 0;
        for (const gameserver::RecordedRequest& r : server.requests()) n += r.header.command == command;
        return n;
    }
    // Steps (bounded) until the server has answered this many requests of the command, closed
    // their connections, and the network node has run what the replies posted, so no request is
    // left in flight for the test's end.
    bool awaitReplies(uint16_t command, size_t count) {
        return stepUntil([&] {
            return requestsOf(command) >= count && server.open_connections() == 0 && node()->PendingCount() == 0;
        });
    }

    gameserver::FakeGameServer server;
};

}  // namespace zolt::test
