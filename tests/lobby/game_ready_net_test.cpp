// The game preparation screen's start against the fake game server: what it spends and sends,
// the refill reminder, and the start lock until the game scene runs.

#include "GameReadyNetHarness.h"
#include "engine/base/Director.h"
#include "lobby/GameReadyLayer.h"
#include "lobby/HeaderMenuLayer.h"
#include "protocol_zolt/packet.pb.h"
#include "shell/SceneManager.h"
#include "support/game/NetHarness.h"
#include "widgets/NumberNode.h"

namespace zolt::test {
namespace {

class GameReadyStartTest : public GameReadyNetHarness {
protected:
    std::vector<std::string> notifications() {
        std::vector<std::string> out;
        for (const std::string& call : platform().calls())
            if (call.rfind("runLocalNotification", 0) == 0) out.push_back(call);
        return out;
    }
};

TEST_F(GameReadyStartTest, StartSpendsSendsRemindsAndLocksTheScreenUntilTheGame) {
    SetPlayer(kMe, 10, 100, 3, kStartTime - 100);  // 380 s to the next heart
    engine::UserDefault::getInstance()->setIntegerForKey("selected_gasha", 6);
    GameReadyLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    layer->InsertItemSlot(1);
    layer->InsertItemSlot(4);
    platform().clearCalls();
    layer->GameStartButtonCallback(nullptr);

    bi::GameInfo* game = UserInfo::instance()->game_info();
    EXPECT_EQ(game->heart(), 2);
    EXPECT_EQ(game->money(), 100 - 30 - 35);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("selected_gasha"), 0);
    const std::string title = TextManager::instance()->GetText(34);
    const std::string body = TextManager::instance()->GetText(35);
    EXPECT_EQ(notifications(), std::vector<std::string>{"runLocalNotification(" + std::to_string(380 + 480) +
                                                        "|" + title + "|" + body + "|1)"});
    EXPECT_TRUE(layer->start_locked());

    // The request goes out without frames passing.
    for (int i = 0; i < 5000 && server.request_count() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_GT(server.request_count(), 0u);
    bp::PmRequestGameStart sent;
    ASSERT_TRUE(server.requests().back().ParseBody(sent));
    EXPECT_EQ(sent.uid(), kMe);
    EXPECT_EQ(sent.gasha_option(), 6);
    EXPECT_EQ(static_cast<uint32_t>(sent.option()), (1u << 1) | (1u << 4) | (1u << 6));

    // Locked: neither the back button nor the back key leaves; the second tap spends nothing.
    tapAndStep(engine::Point(10 + 63, 60 + 12));
    input().keyBack();
    step();
    layer->GameStartButtonCallback(nullptr);
    EXPECT_EQ(game->heart(), 2);
    EXPECT_EQ(runningTag(), SCENE_GAME_READY);
    step(40);  // 42 frames of the 96 of 1.5 s
    EXPECT_EQ(layer->header_menu()->juksoon_number()->currentNumber(), 35u);
    step(52);
    EXPECT_EQ(runningTag(), SCENE_GAME_READY);
    step(4);
    EXPECT_EQ(runningTag(), SCENE_GAME);
}

TEST_F(GameReadyStartTest, TheReminderIsForFourHeartsAndNoneFromAFullBox) {
    for (int hearts = 1; hearts <= 5; ++hearts) {
        SCOPED_TRACE(hearts);
        SetPlayer(kMe, 10, 100, hearts, hearts == 5 ? 0 : kStartTime - 80);
        GameReadyLayer* layer = open();
        ASSERT_NE(layer, nullptr);
        platform().clearCalls();
        layer->GameStartButtonCallback(nullptr);
        std::vector<std::string> calls = notifications();
        if (hearts == 5) {
            EXPECT_TRUE(calls.empty());
        } else {
            ASSERT_EQ(calls.size(), 1u);
            const int delay = 400 + (4 - hearts) * 480;
            EXPECT_EQ(calls[0].substr(0, calls[0].find('|')),
                      "runLocalNotification(" + std::to_string(delay));
        }
    }
}

TEST_F(GameReadyStartTest, TheBackButtonReturnsToTheHubBeforeAStart) {
    SetPlayer(kMe, 10, 100, 3, kStartTime);
    ASSERT_NE(open(), nullptr);
    tapAndStep(engine::Point(10 + 63, 60 + 12));
    step();
    EXPECT_EQ(runningTag(), SCENE_RANKING);
}

}  // namespace
}  // namespace zolt::test
