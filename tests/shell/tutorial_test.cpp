// The tutorial script: every row of the moving-on and resuming tables, storing and logging of
// each change, a restart from the store, and the out-of-hearts flag.
#include "shell/Tutorial.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/base/UserDefault.h"
#include "play/GameLogic.h"
#include "shell/Logger.h"
#include "shell/SceneManager.h"
#include "shell/SceneType.h"
#include "shell/UserInfo.h"
#include "support/game/GameHarness.h"
#include "support/game/PlainScenes.h"
#include "support/game/SceneLookup.h"

using namespace zolt::test;

namespace {

constexpr uint32_t kBoom = 1u << 4, kPaint = 1u << 3, kHyper = 1u << 6;
constexpr uint32_t kUnchangedItems = 1u << 1;  // the option every case starts with

class TutorialTest : public GameHarness {
protected:
    // The stages open the real screens: they build from the generated pictures, and the sign-up
    // screen's channel login gets no answer, so no screen moves on by itself. The hub and the
    // preparation screen are hosts only: their own building would set the items.
    void SetUp() override {
        GameHarness::SetUp();
        if (!useGeneratedResources()) GTEST_SKIP() << "generated resources not built";
        platform().setAnswer("login.reply", "none");
        SceneManager::SetCreateFunction(SCENE_RANKING, &PlainRankingScene);
        SceneManager::SetCreateFunction(SCENE_GAME_READY, &PlainGameReadyScene);
    }
    engine::UserDefault* store() { return engine::UserDefault::getInstance(); }
    Tutorial* tutorial() { return Tutorial::instance(); }

    // A stored progress, read as at start, with a player called "Player" and a stored nickname.
    void resumeAt(int state, int step) {
        store()->setIntegerForKey("tuto_state", state);
        store()->setIntegerForKey("tuto_step", step);
        store()->setStringForKey("tuto_name", "Nick");
        store()->flush();
        tutorial()->loadTutorialState();
        auto* user = new bi::UserInfo();
        user->set_name("Player");
        UserInfo::instance()->set_user_info(user);
        UserInfo::instance()->set_game_info(nullptr);
        UserInfo::instance()->set_game_score(-7);
        GameOption option;
        option.SetItem(kUnchangedItems);
        GameLogic::instance()->SetGameOption(option);
    }
    // The scene asked for since the last frame (-1 for none); the frame then runs it.
    int takeScene() {
        const int type = sceneTypeOf(director()->getPendingScene());
        step();
        return type;
    }
    // What a restart would read.
    std::pair<int, int> stored() {
        store()->reload();
        return {store()->getIntegerForKey("tuto_state", -1), store()->getIntegerForKey("tuto_step", -1)};
    }
};

// What the player records hold after a step: untouched, empty records keeping the stored
// nickname, or the canned data with a best score.
enum Records { kKept, kEmpty, kCanned };

struct Row {
    int state, step;
    int newState, newStep;
    int scene;  // -1: none
    uint32_t items;
    Records records;
    int score;
};

void expectRecords(const Row& r) {
    UserInfo* model = UserInfo::instance();
    ASSERT_NE(model->user_info(), nullptr);
    switch (r.records) {
        case kKept:
            EXPECT_EQ(model->user_info()->name(), "Player");
            EXPECT_EQ(model->game_info(), nullptr);
            EXPECT_EQ(model->game_score(), -7);
            break;
        case kEmpty:
            EXPECT_EQ(model->user_info()->name(), "Nick");
            ASSERT_NE(model->game_info(), nullptr);
            EXPECT_EQ(model->game_info()->heart(), 0);
            EXPECT_EQ(model->game_score(), -7);
            break;
        case kCanned:
            EXPECT_EQ(model->user_info()->name(), "Nick");
            ASSERT_NE(model->game_info(), nullptr);
            EXPECT_EQ(model->game_info()->heart(), 5);
            EXPECT_EQ(model->game_info()->level(), 2);
            EXPECT_EQ(model->game_info()->money(), 55);
            EXPECT_EQ(model->game_info()->exp(), 0);
            EXPECT_EQ(model->game_score(), r.score);
            EXPECT_EQ(model->last_week_game_score(), 0);
            EXPECT_EQ(model->server_sync_time(), 0);
            ASSERT_NE(model->ranking_info_list(), nullptr);
            break;
    }
}

TEST_F(TutorialTest, MovingOnFollowsTheScript) {
    const uint32_t k = kUnchangedItems;
    const Row rows[] = {
        {0, 0, 1, 0, 3, k, kKept, 0},
        {0, 9, 1, 0, 3, k, kKept, 0},
        {1, 0, 2, 1, 6, k, kKept, 0},
        {1, 3, 1, 3, -1, k, kKept, 0},
        {2, 1, 2, 2, 6, kBoom | kPaint | kHyper, kKept, 0},
        {2, 2, 2, 3, 7, k, kKept, 0},
        {2, 3, 2, 4, 8, k, kKept, 0},
        {2, 4, 3, 25, 4, k, kKept, 0},
        {2, 5, 2, 6, 6, k, kKept, 0},
        {2, 6, 2, 7, 7, k, kKept, 0},
        {2, 7, 2, 8, 10, k, kKept, 0},
        {2, 8, 2, 9, 2, k, kCanned, 89382},
        {2, 9, 2, 10, 6, k, kKept, 0},
        {2, 10, 2, 11, 7, k, kKept, 0},
        {2, 11, 2, 12, 2, k, kCanned, 99382},
        {2, 12, 2, 13, 5, k, kKept, 0},
        {2, 13, 2, 14, 6, kBoom, kKept, 0},
        {2, 14, 2, 15, 9, k, kKept, 0},
        {2, 15, 2, 16, 7, k, kKept, 0},
        {2, 16, 2, 17, 10, k, kKept, 0},
        {2, 17, 2, 18, 2, k, kCanned, 135984},
        {2, 18, 2, 19, 5, k, kKept, 0},
        {2, 19, 2, 20, 6, kHyper, kKept, 0},
        {2, 20, 2, 21, 9, k, kKept, 0},
        {2, 21, 2, 22, 7, k, kKept, 0},
        {2, 22, 2, 23, 10, k, kKept, 0},
        {2, 23, 3, 25, 4, k, kKept, 0},
        {2, 0, 2, 0, -1, k, kKept, 0},
        {2, 24, 2, 24, -1, k, kKept, 0},
        {3, 25, 3, 26, -1, k, kKept, 0},
        {3, 26, 4, 27, 1, k, kKept, 0},
        {3, 1, 3, 1, -1, k, kKept, 0},
        {4, 27, 4, 27, -1, k, kKept, 0},
        {5, 3, 5, 3, -1, k, kKept, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.state) + "," + std::to_string(r.step));
        resumeAt(r.state, r.step);
        tutorial()->progressTutorial();
        EXPECT_EQ(tutorial()->step(), r.newStep);
        EXPECT_EQ(tutorial()->state(), r.newState != 4);
        EXPECT_EQ(stored(), std::make_pair(r.newState, r.newStep));
        EXPECT_EQ(takeScene(), r.scene);
        EXPECT_EQ(GameLogic::instance()->game_option().GetOption(), r.items);
        expectRecords(r);
        // Only the first step stores the player's nickname.
        EXPECT_EQ(store()->getStringForKey("tuto_name"), r.state == 1 && r.step == 0 ? "Player" : "Nick");
    }
    takeMessageBoxes();  // the game screen's animations are not in this test's resources
}

TEST_F(TutorialTest, ResumingOpensTheScreenOfTheStoredStage) {
    const uint32_t k = kUnchangedItems;
    const Row rows[] = {
        {0, 0, 1, 0, 3, k, kKept, 0},          {1, 7, 1, 0, 3, k, kKept, 0},
        {2, 1, 1, 0, 3, k, kEmpty, 0},         {2, 3, 1, 0, 3, k, kEmpty, 0},
        {2, 4, 1, 0, 3, k, kEmpty, 0},         {2, 5, 2, 5, 2, k, kCanned, 35185},
        {2, 8, 2, 5, 2, k, kCanned, 35185},    {2, 9, 2, 9, 2, k, kCanned, 89382},
        {2, 11, 2, 9, 2, k, kCanned, 89382},   {2, 12, 2, 12, 2, k, kCanned, 99382},
        {2, 17, 2, 12, 2, k, kCanned, 99382},  {2, 18, 2, 18, 2, k, kCanned, 135984},
        {2, 23, 2, 18, 2, k, kCanned, 135984}, {2, 0, 2, 0, -1, k, kKept, 0},
        {2, 24, 2, 24, -1, k, kKept, 0},       {3, 26, 3, 26, 4, k, kEmpty, 0},
        {3, 25, 3, 25, 4, k, kEmpty, 0},       {3, 2, 3, 25, 4, k, kEmpty, 0},
        {4, 27, 4, 27, -1, k, kKept, 0},       {6, 1, 6, 1, -1, k, kKept, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.state) + "," + std::to_string(r.step));
        resumeAt(r.state, r.step);
        tutorial()->launchTutorial();
        EXPECT_EQ(tutorial()->step(), r.newStep);
        EXPECT_EQ(stored(), std::make_pair(r.newState, r.newStep));
        EXPECT_EQ(takeScene(), r.scene);
        EXPECT_EQ(GameLogic::instance()->game_option().GetOption(), r.items);
        expectRecords(r);
        EXPECT_EQ(store()->getStringForKey("tuto_name"), "Nick");
    }
}

TEST_F(TutorialTest, AFreshInstallStartsAtTheWelcomeScreenAndARestartResumes) {
    tutorial()->loadTutorialState();
    EXPECT_TRUE(tutorial()->state());
    EXPECT_EQ(tutorial()->step(), 0);
    EXPECT_FALSE(tutorial()->checkEnergyRunOutTutorial());
    tutorial()->launchTutorial();
    EXPECT_EQ(takeScene(), SCENE_WELCOME);
    EXPECT_NE(clientLog().find("LOG_INFO [Tutorial] state:1,step:0"), std::string::npos) << clientLog();

    // Welcome, first game, second game, result, level-up: then a restart.
    UserInfo::instance()->set_user_info(nullptr);  // no player record: the nickname is ""
    for (int i = 0; i < 4; ++i) tutorial()->progressTutorial();
    EXPECT_EQ(tutorial()->step(), 4);
    EXPECT_EQ(store()->getStringForKey("tuto_name", "x"), "");
    EXPECT_NE(clientLog().find("[Tutorial] state:2,step:4"), std::string::npos);
    step();
    store()->reload();
    tutorial()->loadTutorialState();
    EXPECT_EQ(tutorial()->step(), 4);
    tutorial()->launchTutorial();  // back to the welcome screen at (1, 0)
    EXPECT_EQ(takeScene(), SCENE_WELCOME);
    EXPECT_EQ(stored(), std::make_pair(1, 0));

    tutorial()->finishTutorial();
    EXPECT_FALSE(tutorial()->state());
    EXPECT_EQ(stored(), std::make_pair(4, 27));
    takeMessageBoxes();  // the game screen's animations are not in this test's resources
}

TEST_F(TutorialTest, SkippingKeepsTheNicknameAndOpensTheSignUp) {
    resumeAt(1, 0);
    tutorial()->skipTutorial();
    EXPECT_EQ(stored(), std::make_pair(3, 25));
    EXPECT_EQ(store()->getStringForKey("tuto_name"), "Player");
    EXPECT_EQ(takeScene(), SCENE_SIGNUP);
}

TEST_F(TutorialTest, TheOutOfHeartsFlagIsStoredOnceAndTheCounterStaysAtOrAboveZero) {
    tutorial()->loadTutorialState();
    tutorial()->setEnergyRunOut();
    EXPECT_TRUE(tutorial()->checkEnergyRunOutTutorial());
    store()->reload();
    EXPECT_TRUE(store()->getBoolForKey("tuto_energy_run_out"));
    // A second call does not store again: a value changed behind its back stays.
    store()->setBoolForKey("tuto_energy_run_out", false);
    store()->flush();
    tutorial()->setEnergyRunOut();
    store()->reload();
    EXPECT_FALSE(store()->getBoolForKey("tuto_energy_run_out", true));

    tutorial()->resetCount();
    tutorial()->decreaseCount();
    EXPECT_EQ(tutorial()->count(), 0);
    tutorial()->increaseCount();
    tutorial()->increaseCount();
    tutorial()->decreaseCount();
    EXPECT_EQ(tutorial()->count(), 1);
}

}  // namespace
