#pragma once
// The game fixture with the request pipeline running: the real sender thread with short timings
// against a fake game server on 127.0.0.1, the network front initialised for it, and a running
// scene that carries the network node.

#include <chrono>
#include <functional>
#include <thread>

#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "net/MobileNetwork.h"
#include "net/PacketReceiverNode.h"
#include "network/MobileSender.h"
#include "shell/SceneManager.h"
#include "support/game/GameHarness.h"
#include "support/game/SceneLookup.h"
#include "support/gameserver/FakeGameServer.h"

namespace zolt::test {

class NetHarness : public GameHarness {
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
        ASSERT_TRUE(server.Start());
        server.StartBackground();
        CSingleton<MobileNetwork>::Get()->Init("127.0.0.1", server.port(), ZoltNetworkErrorCallbackFunc);
        SceneManager::instance()->ChangeScene(SCENE_RANKING);
        step();
    }
    void TearDown() override {
        CSingleton<MobileNetwork>::Get()->Quit();
        server.StopBackground();
        GameHarness::TearDown();
    }

    // Steps frames until `done` holds; bounded by 10 s of real time.
    bool stepUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            if (done()) return true;
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // The running scene's SceneType.
    int runningTag() { return runningSceneType(); }
    PacketReceiverNode* node() { return PacketReceiverNode::instance(); }

    gameserver::FakeGameServer server;
};

}  // namespace zolt::test
