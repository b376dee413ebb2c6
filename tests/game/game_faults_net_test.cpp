// Faults around a game: the result's connection closed by the server, a missing dragon
// animation, and a silent request refused mid-game.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/base/FileUtils.h"
#include "play/GameItemType.h"
#include "play/GameLayer.h"
#include "play/GameLogic.h"
#include "play/JewelNode.h"
#include "play/JewelTableLayer.h"
#include "protocol_zolt/category.pb.h"
#include "shell/UserInfo.h"
#include "support/game/GameLogicProbe.h"
#include "support/game/PlayHarness.h"

namespace zolt::test {
namespace {

// Starts a real game against the test server and breaks one thing under it: the result's
// connection, one animation file, or the server's willingness to accept connections. Each test
// first reaches the running state through startRunning, and two then set the clock and state by
// hand instead of playing a full game. The server's recorded requests, the layer's children and
// the running scene show how the game coped.
class GameFaultsTest : public PlayHarness {
protected:
    void startRunning(uint32_t option) {
        startPlay(option, 4);
        ASSERT_TRUE(stepToState(GAME_STATE_RUNNING, 400));
    }
    // Ends the game from the last-pop phase at once.
    void endNow() {
        GameLogicProbe::SetTime(60000);
        GameLogicProbe::SetState(GAME_STATE_LAST_ZOLT);
        logic()->GameEndProcess();
    }
};

TEST_F(GameFaultsTest, AClosedResultConnectionIsCompletedByTheResend) {
    // Armed before the game starts, so the first result request meets the close and the re-send
    // gets a normal reply.
    server.Once(pt::GAME_FINISHED, gameserver::ServerReply::Close());
    startRunning(0);
    endNow();
    ASSERT_TRUE(server.RunUntil([&] {
        for (const gameserver::RecordedRequest& r : server.requests())
            if (r.is_resend()) return true;
        return false;
    }));
    // Frames and server time take turns here, so both sides can advance before the scene is
    // checked.
    step(10);
    server.RunFor(50);
    step(10);
    EXPECT_EQ(runningSceneType(), SCENE_RESULT_SCORE);
}

TEST_F(GameFaultsTest, AMissingDragonAddsNothingAndTheGameStillEnds) {
    startRunning(1u << kGameItemHyper);
    // The generated tree without the dragon: a tree of links to everything else.
    const std::filesystem::path from = generatedResourceDir();
    const std::filesystem::path to = writableDir() + "/no_dragon";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(from)) {
        // The relative path keeps each entry's place in the new tree. A directory is visited
        // before its contents, so it exists by the time links go into it.
        const std::filesystem::path rel = std::filesystem::relative(entry.path(), from);
        if (entry.is_directory())
            std::filesystem::create_directories(to / rel);
        else if (rel != "ani/dragon.swf")
            std::filesystem::create_symlink(entry.path(), to / rel);
    }
    // Switched only once the game runs, so the start itself still used the full tree.
    engine::FileUtils::getInstance()->setResourceRoot(to.string());
    const size_t children = gameLayer()->getChildren().size();
    GameLogicProbe::SetTime(60000);
    GameLogicProbe::SetState(GAME_STATE_LAST_ZOLT);
    // No special or item jewels are left, so the next 500 ms starts the hyper ending.
    JewelTableLayer* board = logic()->jewel_table_layer();
    for (int x = 0; x < kBoardSide; ++x)
        for (int y = 0; y < kBoardSide; ++y)
            if (!board->GetJewelNode(x, y)->IsNormalBlock()) board->GetJewelNode(x, y)->set_type(JEWEL_RED);
    ASSERT_TRUE(stepToState(GAME_STATE_HYPER_ENDING, 40));
    for (engine::Node* child : gameLayer()->getChildren()) EXPECT_NE(child, nullptr);
    // With 12 children before, 13 pass and 14 fail.
    EXPECT_LE(gameLayer()->getChildren().size(), children + 1);  // the shade only
    ASSERT_TRUE(stepToState(GAME_STATE_ENDED, 800));
    takeMessageBoxes();
    EXPECT_TRUE(awaitRequests(pt::GAME_FINISHED, 1));
    step();
}

TEST_F(GameFaultsTest, ARefusedSilentRequestMidGameLeavesForTheErrorScreenAndTheBackgroundFindsNoGame) {
    startRunning(0);
    ASSERT_TRUE(server.SetRefusing(true));
    UserInfo::instance()->RefreshRankingInfo(nullptr);
    ASSERT_TRUE(stepUntil([&] { return runningSceneType() == SCENE_NETWORK_ERROR; }));
    EXPECT_EQ(logic()->game_layer(), nullptr);
    // The state is noted after the layer is gone, so the comparison below shows that the
    // background call changed nothing.
    const int state = logic()->game_state();
    logic()->PauseByAppEnterBackground();
    step();
    EXPECT_EQ(logic()->game_state(), state);
    EXPECT_EQ(runningSceneType(), SCENE_NETWORK_ERROR);
    ASSERT_TRUE(server.SetRefusing(false));
}

}  // namespace
}  // namespace zolt::test
