// The pause popup on a running game: when it opens by state, continue and the time-up loop,
// restart with and without hearts, exit, the tutorial's only choice, and the background.

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Director.h"
#include "play/GameLayer.h"
#include "play/GameLogic.h"
#include "play/GameScene.h"
#include "play/PauseLayer.h"
#include "protocol_zolt/category.pb.h"
#include "shell/TextManager.h"
#include "shell/Tutorial.h"
#include "shell/UserInfo.h"
#include "support/game/GameLogicProbe.h"
#include "support/game/NodeLookup.h"
#include "support/game/PlayHarness.h"

namespace zolt::test {
namespace {

// Presses the pause popup's buttons by image path and reads the effect from the game state, the
// popup's children, the player's hearts and money, and the server's recorded requests. Most tests
// bring a game to the running state, press pause and then press a choice. Continue must give back
// the state that the pause interrupted, while restart and exit leave the current game. Late phases
// are reached by setting time and state directly.
const char* const kPause = "common/btn_pause.png";
const char* const kContinue = "game/btn_pause_con.png";
const char* const kRestart = "game/btn_pause_re.png";
const char* const kExit = "game/btn_pause_exit.png";

class PauseTest : public PlayHarness {
protected:
    void startRunning(uint32_t option = 0) {
        startPlay(option, 5);
        ASSERT_TRUE(stepToState(GAME_STATE_RUNNING, 400));
        frame();
    }
    // The layer can exist while the popup is closed, so its children tell whether it shows. A
    // missing game layer counts as closed.
    bool popupShows() {
        PauseLayer* layer = gameLayer() ? gameLayer()->pause_layer() : nullptr;
        return layer && !layer->getChildren().empty();
    }
    // Takes the recorded sounds as it looks, so each call answers only for those since the last
    // take.
    bool timeupLoopStarted() {
        for (const engine::AudioCall& call : takeAudioCalls())
            if (call.op == "playEffect" && !call.args.empty() &&
                call.args[0] == "sound_zolt/effect_timeup.mp3")
                return true;
        return false;
    }
};

TEST_F(PauseTest, APauseInTheCountDownOpensAsTheGameRunsAndOneInThePandaEndingNever) {
    startPlay(0, 5);
    // Pressed during the count-down, this only records a request: the state stays READY and
    // nothing opens yet.
    ASSERT_TRUE(press(kPause));
    EXPECT_EQ(logic()->game_state(), GAME_STATE_READY);
    EXPECT_TRUE(logic()->pause_requested());
    EXPECT_FALSE(popupShows());
    ASSERT_TRUE(stepToState(GAME_STATE_PAUSED, 400));
    EXPECT_TRUE(popupShows());
    // -1 means no frame ended in the running state.
    EXPECT_EQ(stateFrame(GAME_STATE_RUNNING), -1);  // the popup opened in the count-down's last step
    ASSERT_TRUE(press(kContinue));
    EXPECT_EQ(logic()->game_state(), GAME_STATE_RUNNING);
    EXPECT_FALSE(popupShows());

    // In the panda ending the request waits for a resume that never comes; the end clears it.
    GameLogicProbe::SetState(GAME_STATE_PANDA_COIN);
    ASSERT_TRUE(press(kPause));
    EXPECT_FALSE(popupShows());
    EXPECT_EQ(logic()->game_state(), GAME_STATE_PANDA_COIN);
    logic()->GameEndProcess();
    EXPECT_FALSE(logic()->pause_requested());
    EXPECT_TRUE(awaitRequests(pt::GAME_FINISHED, 1));
    step();
}

TEST_F(PauseTest, ContinueRestartsTheTimeUpLoopOnlyInTheLastSeconds) {
    // Only the state LAST_SECONDS brings the loop back. The bonus time at 62000 is later on the
    // clock than 55000, yet stays silent.
    const struct {
        int time;
        int state;
        bool loop;
    } cases[] = {
        {55000, GAME_STATE_LAST_SECONDS, true},
        {45000, GAME_STATE_RUNNING, false},
        {62000, GAME_STATE_BONUS_TIME, false},
        {60000, GAME_STATE_TIME_UP, false},
    };
    startRunning(1u << kGameItemTimer);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        GameLogicProbe::SetTime(c.time);
        GameLogicProbe::SetState(c.state);
        ASSERT_TRUE(press(kPause));
        EXPECT_EQ(logic()->game_state(), GAME_STATE_PAUSED);
        ASSERT_TRUE(popupShows());
        // Drops the sounds made up to the pause, so only those that continue starts are judged.
        takeAudioCalls();
        ASSERT_TRUE(press(kContinue));
        EXPECT_EQ(logic()->game_state(), c.state);
        EXPECT_EQ(timeupLoopStarted(), c.loop);
    }
}

TEST_F(PauseTest, RestartWithoutHeartsAsksAndSpendsNothing) {
    Player player;
    player.hearts = 0;
    setPlayer(player);
    startRunning();
    ASSERT_TRUE(press(kPause));
    ASSERT_TRUE(press(kRestart));
    EXPECT_EQ(findByText(director()->getRunningScene(), TextManager::instance()->GetText(15)).size(), 1u);
    // Gives the server time to record a start request, so the count of zero means that none was
    // sent.
    server.RunFor(50);
    EXPECT_EQ(requestsOf(pt::REQUEST_GAME_START), 0u);
    EXPECT_EQ(UserInfo::instance()->game_info()->heart(), 0);
    EXPECT_EQ(UserInfo::instance()->game_info()->money(), 1000);
    EXPECT_EQ(logic()->game_state(), GAME_STATE_PAUSED);
    // Its yes leaves for the hub, without a result.
    ASSERT_TRUE(tapImage("common/menu_btn_small.png"));  // yes comes first on the button sheet
    step();
    EXPECT_EQ(runningSceneType(), SCENE_RANKING);
    EXPECT_EQ(requestsOf(pt::GAME_FINISHED), 0u);
}

TEST_F(PauseTest, RestartSpendsOneHeartAndThePriceOnceAndStartsANewGame) {
    Player player;
    player.hearts = 3;
    setPlayer(player);
    // The last argument is the price: 1000 money less 80 leaves the 920 checked below, and 3
    // hearts less one leave 2.
    startPlay(1u << kGameItemTimer, 5, kFrame64, 80);
    ASSERT_TRUE(stepToState(GAME_STATE_RUNNING, 400));
    engine::Scene* old = director()->getRunningScene();
    ASSERT_TRUE(press(kPause));
    ASSERT_TRUE(press(kRestart));
    ASSERT_TRUE(press(kRestart));   // a second press is ignored
    EXPECT_TRUE(press(kContinue));  // and so are continue and the pause button
    EXPECT_TRUE(press(kPause));
    EXPECT_EQ(UserInfo::instance()->game_info()->heart(), 2);
    EXPECT_EQ(UserInfo::instance()->game_info()->money(), 920);
    EXPECT_EQ(logic()->game_state(), GAME_STATE_PAUSED);
    step(47);  // the four presses took a frame each: 0.797 s since the restart
    EXPECT_EQ(director()->getRunningScene(), old);
    // Now 54 frames have passed, 54 / 64 = 0.844 s, so the scene must change between 0.797 s and
    // this point.
    step(3);
    EXPECT_NE(director()->getRunningScene(), old);
    EXPECT_EQ(runningSceneType(), SCENE_GAME);
    EXPECT_EQ(logic()->game_state(), GAME_STATE_READY);
    EXPECT_EQ(logic()->game_option().GetOption(), 1u << kGameItemTimer);
    ASSERT_TRUE(server.RunUntil([&] { return requestsOf(pt::REQUEST_GAME_START) == 1; }));
    // Keeps the server running after the first request, so a second one caused by the repeated
    // press would be counted.
    server.RunFor(50);
    EXPECT_EQ(requestsOf(pt::REQUEST_GAME_START), 1u);
}

TEST_F(PauseTest, AHeartRefilledDuringTheGameCountsForTheRestart) {
    Player player;
    player.hearts = 0;
    setPlayer(player);
    startRunning();
    // Moves only the wall clock. The heart is due by the time restart looks: 0 + 1 refilled - 1
    // spent = 0, and the no-hearts question must not appear.
    setWallTime(kStartTime + 480);  // one refill period later
    ASSERT_TRUE(press(kPause));
    ASSERT_TRUE(press(kRestart));
    EXPECT_TRUE(findByText(director()->getRunningScene(), TextManager::instance()->GetText(15)).empty());
    EXPECT_EQ(UserInfo::instance()->game_info()->heart(), 0);  // refilled, then spent
    EXPECT_TRUE(awaitRequests(pt::REQUEST_GAME_START, 1));
    step(60);
    EXPECT_EQ(runningSceneType(), SCENE_GAME);
}

TEST_F(PauseTest, ExitLeavesForTheHubWithoutAResult) {
    Player player;
    // A best score to compare with at the end: the abandoned game must leave it at 400.
    player.best = 400;
    setPlayer(player);
    startRunning();
    ASSERT_TRUE(press(kPause));
    ASSERT_TRUE(press(kExit));
    // The layer is let go during the press itself, while the scene changes with the step that
    // follows.
    EXPECT_EQ(logic()->game_layer(), nullptr);
    step();
    EXPECT_EQ(runningSceneType(), SCENE_RANKING);
    server.RunFor(50);
    EXPECT_EQ(requestsOf(pt::GAME_FINISHED), 0u);
    EXPECT_EQ(UserInfo::instance()->game_score(), 400);
}

TEST_F(PauseTest, ATutorialGameTakesOnlyContinue) {
    // Saved before the game starts, so that it starts as a tutorial game.
    Tutorial::instance()->saveState(2, 2);
    startRunning();
    ASSERT_TRUE(press(kPause));
    ASSERT_TRUE(press(kRestart));
    ASSERT_TRUE(press(kExit));
    EXPECT_TRUE(popupShows());
    step();
    EXPECT_EQ(runningSceneType(), SCENE_GAME);
    EXPECT_EQ(logic()->game_state(), GAME_STATE_PAUSED);
    ASSERT_TRUE(press(kContinue));
    EXPECT_EQ(logic()->game_state(), GAME_STATE_RUNNING);
    // The tutorial state sits in a shared instance, so the value set above is replaced before the
    // test ends.
    Tutorial::instance()->saveState(4, 27);
}

TEST_F(PauseTest, GoingToTheBackgroundPausesTheLastPopsAndContinuePicksThemUp) {
    startRunning();
    GameLogicProbe::SetTime(60000);
    GameLogicProbe::SetState(GAME_STATE_LAST_ZOLT);
    // Called directly, without a frame, so the pause must take effect at once.
    logic()->PauseByAppEnterBackground();
    EXPECT_EQ(logic()->game_state(), GAME_STATE_PAUSED);
    EXPECT_TRUE(popupShows());
    // Read while paused: 40 further frames must not move the game clock.
    const int time = logic()->current_time();
    step(40);
    EXPECT_EQ(logic()->game_state(), GAME_STATE_PAUSED);
    EXPECT_EQ(logic()->current_time(), time);
    ASSERT_TRUE(press(kContinue));
    EXPECT_EQ(logic()->game_state(), GAME_STATE_LAST_ZOLT);
    // Shows that the restored phase really goes on to the end, and not just that its state value
    // came back.
    ASSERT_TRUE(stepToState(GAME_STATE_ENDED, 400));
    EXPECT_TRUE(awaitRequests(pt::GAME_FINISHED, 1));
    step();
}

}  // namespace
}  // namespace zolt::test
