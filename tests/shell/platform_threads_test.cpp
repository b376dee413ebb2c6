#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Director.h"
#include "engine/host/Application.h"
#include "engine/host/Host.h"
#include "shell/Platform.h"
#include "platform_result_layer.h"
#include "support/game/GameHarness.h"

namespace zolt::test {
namespace {

class PlatformThreadsTest : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        Platform::StartResultDelivery();  // as the launch does
    }
};

// Java threads answer while the main thread runs frames: every result arrives once, on the main
// thread, in each sender's order.
TEST_F(PlatformThreadsTest, ResultsFromOtherThreadsAreDeliveredOnceInOrderOnTheMainThread) {
    constexpr int kThreads = 4;
    constexpr int kEach = 200;
    ResultLayer* layer = ResultLayer::make();
    layer->registerAgain = true;
    Platform::PaygateSetCallback(layer, &ResultLayer::onPurchase);
    Platform::LoginSetCallback(layer, &ResultLayer::onLogin);

    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t) {
        senders.emplace_back([t] {
            for (int i = 0; i < kEach; ++i) {
                const std::string id = std::to_string(t) + ":" + std::to_string(i);
                if (i % 2 == 0)
                    Platform::PushPendingResult(
                        new Platform::PendingResult(Platform::PaygateRechargeResult{t, id, true}));
                else
                    Platform::PushPendingResult(
                        new Platform::PendingResult(Platform::PaygateLoginResult{id, "p", true}));
            }
        });
    }
    for (int frame = 0; frame < 10000 && layer->events.size() < kThreads * kEach; ++frame) step();
    for (auto& s : senders) s.join();
    step(2);

    ASSERT_EQ(layer->events.size(), static_cast<size_t>(kThreads * kEach));
    std::map<int, int> next;
    for (const std::string& e : layer->events) {
        // "purchase <t> <t>:<i> ok" or "login <t>:<i> p ok"
        std::istringstream words(e);
        std::string kind, first, second;
        words >> kind >> first >> second;
        const std::string id = kind == "purchase" ? second : first;
        const int t = std::stoi(id.substr(0, id.find(':')));
        const int i = std::stoi(id.substr(id.find(':') + 1));
        EXPECT_EQ(i, next[t]) << e;
        next[t] = i + 1;
    }
    for (const std::thread::id& id : layer->threads) EXPECT_EQ(id, std::this_thread::get_id());
    Platform::Reset();
    layer->release();
}

// A Java thread answers after the application has ended: the result is dropped, the engine is
// not touched from that thread, and the next run of the game in this process never sees it.
TEST_F(PlatformThreadsTest, AResultAfterTheEndIsDroppedWithoutReachingTheEngine) {
    startGame();
    ResultLayer* waiting = ResultLayer::make();
    Platform::LoginSetCallback(waiting, &ResultLayer::onLogin);
    engine::hostShutdown([] { delete engine::Application::getInstance(); });
    ASSERT_FALSE(engine::Director::hasInstance());
    EXPECT_EQ(waiting->getReferenceCount(), 1u);  // the registration went with the application

    std::thread java([] {
        Platform::PushPendingResult(
            new Platform::PendingResult(Platform::PaygateLoginResult{"late", "t", true}));
    });
    java.join();
    EXPECT_FALSE(engine::Director::hasInstance());

    // The next run: a fresh director, the launch's delivery and a new login handler.
    ResultLayer* next = ResultLayer::make();
    Platform::StartResultDelivery();
    Platform::LoginSetCallback(next, &ResultLayer::onLogin);
    step(3);
    EXPECT_TRUE(waiting->events.empty());
    EXPECT_TRUE(next->events.empty());
    Platform::Reset();
    waiting->release();
    next->release();
}

}  // namespace
}  // namespace zolt::test
