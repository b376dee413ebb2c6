// The tutorial's chains on their screens, against the fake game server (which must hear nothing
// before the sign-up): the first game's steps and tick, the scripted hub and game preparation
// steps, and the out-of-hearts tour on the hub.

#include "EntryFixture.h"
#include "autoplay/LargestGroupPlayer.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Scheduler.h"
#include "entry/TutorialLayer.h"
#include "lobby/LobbyHarness.h"
#include "lobby/RankingLayer.h"
#include "lobby/ResultScoreLayer.h"
#include "play/FocusLayer.h"
#include "play/GameEffect.h"
#include "play/GameLogic.h"
#include "play/GameLogicState.h"
#include "shell/Tutorial.h"
#include "support/game/GameLogicProbe.h"
#include "widgets/NumberNode.h"

namespace zolt::test {
namespace {

class TutorialChainsTest : public EntryFixture {
protected:
    void SetUp() override {
        EntryFixture::SetUp();
        if (IsSkipped()) return;
        Tutorial::instance()->loadTutorialState();
    }
    void TearDown() override {
        EntryFixture::TearDown();
        Tutorial::instance()->loadTutorialState();
    }
    std::pair<int, int> stored() {
        engine::UserDefault* store = engine::UserDefault::getInstance();
        return {store->getIntegerForKey("tuto_state", -1), store->getIntegerForKey("tuto_step", -1)};
    }
    TutorialLayer* overlay() {
        std::vector<TutorialLayer*> layers = findAll<TutorialLayer>(running());
        return layers.size() == 1 ? layers[0] : nullptr;
    }
    // Waits until the overlay has run the step (at most 10 s of frames).
    bool stepUntilStep(const std::string& name) {
        return stepUntil([&] { return overlay() && overlay()->current_step() == name; }, 640);
    }
    // Waits for the touch mark, then taps.
    void tapWhenReady(int x, int y) {
        ASSERT_TRUE(stepUntil([&] { return overlay() && overlay()->ready(); }, 64));
        tapAndStep(engine::Point(x, y));
    }
    // The first game at tutorial step 1, on the records the welcome screen leaves.
    TutorialLayer* openFirstGame() {
        Tutorial::instance()->saveState(2, 1);
        Tutorial::instance()->setEmptyPlayerRecords();
        SceneManager::instance()->ChangeScene(SCENE_GAME);
        step();
        return overlay();
    }
    // Steps 1 and 2 by taps; the board is then free.
    void toFreePlay() {
        ASSERT_TRUE(stepUntilStep("PlayAStep1"));
        tapWhenReady(320, 480);
        ASSERT_EQ(overlay()->current_step(), "PlayAStep2");
        tapWhenReady(320, 480);
        ASSERT_EQ(overlay()->current_step(), "PlayAStep3");
    }
    // Runs act, then steps until another scene runs (of the type unless -1). The old scene is held
    // meanwhile, so that a new one cannot take its address.
    bool sceneChangesAfter(const std::function<void()>& act, int frames, int type = -1) {
        engine::Scene* old = running();
        if (old) old->retain();
        act();
        const bool changed =
            stepUntil([&] { return running() != old && (type < 0 || runningSceneType() == type); }, frames);
        if (old) old->release();
        return changed;
    }
    static GameLogic* logic() { return GameLogic::instance(); }
    static bool hintShown() {
        FocusLayer* focus = logic()->GetFocusLayer();
        if (!focus) return false;
        for (int x = 0; x < 7; ++x)
            for (int y = 0; y < 7; ++y)
                if (focus->hint(x, y)) return true;
        return false;
    }
};

TEST_F(TutorialChainsTest, TheFirstGameIsStoppedAtTheSixthPopAndLeadsToTheItemGame) {
    TutorialLayer* layer = openFirstGame();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(logic()->game_state(), GAME_STATE_PAUSED);
    // Held until the texts are read: the step 1 tap at 0.25 s is ignored.
    ASSERT_TRUE(stepUntilStep("PlayAStep1"));
    step(16);
    tapAndStep(engine::Point(320, 480));
    EXPECT_EQ(layer->current_step(), "PlayAStep1");
    tapWhenReady(320, 480);
    tapWhenReady(320, 480);
    ASSERT_EQ(layer->current_step(), "PlayAStep3");
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    EXPECT_NE(logic()->game_state(), GAME_STATE_PAUSED);

    autoplay::LargestGroupPlayer player;
    ASSERT_TRUE(stepUntil(
        [&] {
            if (layer->current_step() == "PlayAStep5") return true;
            if (JewelTableLayer* board = logic()->jewel_table_layer())
                if (std::optional<autoplay::Cell> cell = player.NextTap(*logic(), *board))
                    input().tap(engine::Point(50 + 90 * cell->x, 192 + 90 * cell->y));
            return false;
        },
        64 * 40));
    EXPECT_EQ(Tutorial::instance()->count(), 6);
    EXPECT_LT(logic()->current_time(), 30000);
    EXPECT_EQ(logic()->game_state(), GAME_STATE_PAUSED);
    EXPECT_FALSE(findByText(layer, text(70)).empty());
    ASSERT_TRUE(sceneChangesAfter([&] { tapWhenReady(320, 480); }, 64));
    EXPECT_EQ(runningSceneType(), SCENE_GAME);
    EXPECT_EQ(stored(), std::make_pair(2, 2));
    const GameOption& option = logic()->game_option();
    EXPECT_TRUE(option.IsBoomEnabled());
    EXPECT_TRUE(option.IsPaintEnabled());
    EXPECT_TRUE(option.IsItemEnabled(kGameItemHyper));
    // The second game has no overlay and no tick.
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(game.request_count(), 0u);
}

TEST_F(TutorialChainsTest, TheFirstGameTickEndsFreePlayOnceAtTheSixthPopOrAfter30Seconds) {
    struct Case {
        const char* name;
        int pops;     // counted by hand before the tick
        int time_ms;  // the game's elapsed time set before the tick
        bool stops;
    } cases[] = {
        {"five pops at 29.9 s: plays on", 5, 29900, false},
        {"six pops at 1 s", 6, 1000, true},
        {"no pop past 29999 ms", 0, 30000, true},
        {"both in one tick: step 5 runs once", 6, 30000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TutorialLayer* layer = openFirstGame();
        ASSERT_NE(layer, nullptr);
        toFreePlay();
        const auto tick = static_cast<engine::ScheduleSelector>(&TutorialLayer::PlayAStep4);
        EXPECT_TRUE(director()->getScheduler()->isScheduled(tick, layer));
        for (int i = 0; i < c.pops; ++i) Tutorial::instance()->increaseCount();
        GameLogicProbe::SetTime(c.time_ms);
        step(3);  // one tick of 0.03 s
        EXPECT_EQ(layer->current_step(), c.stops ? "PlayAStep5" : "PlayAStep3");
        EXPECT_EQ(logic()->game_state() == GAME_STATE_PAUSED, c.stops);
        // One pending touch mark: step 5 drew its text once.
        EXPECT_EQ(director()->getActionManager()->numberOfRunningActionsInTarget(layer), c.stops ? 1u : 0u);
        EXPECT_EQ(director()->getScheduler()->isScheduled(tick, layer), !c.stops);
        if (c.stops) {
            // No further tick: the time check stays quiet.
            step(40);
            EXPECT_EQ(layer->current_step(), "PlayAStep5");
        }
        director()->replaceScene(engine::Scene::create());
        step();
    }
}

TEST_F(TutorialChainsTest, TheHintReturnsAfterEachPopBeforeTheSixth) {
    TutorialLayer* layer = openFirstGame();
    ASSERT_NE(layer, nullptr);
    toFreePlay();
    EXPECT_TRUE(hintShown());
    for (int pop = 1; pop <= 5; ++pop) {
        SCOPED_TRACE(pop);
        GameEffect::FocusRemove();
        step(3);
        EXPECT_FALSE(hintShown());  // no pop, no new hint
        Tutorial::instance()->increaseCount();
        step(3);
        EXPECT_TRUE(hintShown());
    }
    EXPECT_EQ(layer->current_step(), "PlayAStep3");
}

// A tap of a scripted step: where, and the step to wait for first ("" for the touch mark).
struct ScriptTap {
    int x;
    int y;
    const char* after;
};

TEST_F(TutorialChainsTest, TheStoredScriptLeadsThroughEveryScriptedScreen) {
    // The hub asks for the (canned, empty) friends list.
    bp::PmResponseRanking empty;
    empty.mutable_ranking_list();
    game.On(pt::REQUEST_RANKING, gameserver::ServerReply::Message(empty));
    struct Case {
        int step;
        SceneType scene;
        const char* first;
        std::vector<ScriptTap> taps;
        int next;
        SceneType next_scene;
        std::vector<GameItemType> items;  // of the next game
        unsigned score = 0;               // the result screen's canned score
    } cases[] = {
        {5,
         SCENE_RANKING,
         "RankviewAStep1",
         {{320, 900, ""}, {320, 900, ""}, {320, 210, ""}},
         6,
         SCENE_GAME,
         {}},
        {9,
         SCENE_RANKING,
         "RankviewBStep1",
         {{320, 900, ""}, {320, 900, ""}, {320, 210, ""}},
         10,
         SCENE_GAME,
         {}},
        {12, SCENE_RANKING, "RankviewCStep1", {{10, 10, ""}}, 13, SCENE_GAME_READY, {}},
        {13,
         SCENE_GAME_READY,
         "ItemviewAStep1",
         {{320, 900, ""}, {90, 300, ""}, {320, 75, ""}},
         14,
         SCENE_GAME,
         {kGameItemBoom}},
        {18, SCENE_RANKING, "RankviewDStep1", {{320, 900, ""}}, 19, SCENE_GAME_READY, {}},
        {19,
         SCENE_GAME_READY,
         "ItemviewBStep1",
         {{320, 900, ""}, {490, 520, ""}, {320, 75, "ItemviewBStep4"}},
         20,
         SCENE_GAME,
         {kGameItemHyper}},
        {7, SCENE_RESULT_SCORE, "ResultBStep1", {{450, 220, ""}}, 8, SCENE_RANK_UP, {}, 89382},
        {8, SCENE_RANK_UP, "RankupAStep1", {{320, 900, ""}, {187, 60, ""}}, 9, SCENE_RANKING, {}},
        {11, SCENE_RESULT_SCORE, "ResultBStep1", {{450, 220, ""}}, 12, SCENE_RANKING, {}, 99382},
        {15, SCENE_HIGH_SCORE, "HighscoreAStep1", {{320, 900, ""}, {20, 20, ""}}, 16, SCENE_RESULT_SCORE, {}},
        {16, SCENE_RESULT_SCORE, "ResultBStep1", {{450, 220, ""}}, 17, SCENE_RANK_UP, {}, 135984},
        {17, SCENE_RANK_UP, "RankupBStep1", {{187, 60, ""}}, 18, SCENE_RANKING, {}},
        {21,
         SCENE_HIGH_SCORE,
         "HighscoreBStep1",
         {{320, 900, ""}, {600, 900, ""}},
         22,
         SCENE_RESULT_SCORE,
         {}},
        {22, SCENE_RESULT_SCORE, "ResultBStep1", {{450, 220, ""}}, 23, SCENE_RANK_UP, {}, 378152},
        {23, SCENE_RANK_UP, "RankupBStep1", {{187, 60, ""}}, 25, SCENE_SIGNUP, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        Tutorial::instance()->saveState(2, c.step);
        Tutorial::instance()->setDefaultGameInfo(35185);
        SceneManager::instance()->ChangeScene(c.scene);
        ASSERT_TRUE(stepUntil([&] { return runningSceneType() == c.scene && overlay(); }, 64));
        ASSERT_TRUE(stepUntilStep(c.first));
        if (c.score) {
            std::vector<ResultScoreLayer*> results = findAll<ResultScoreLayer>(running());
            ASSERT_EQ(results.size(), 1u);
            EXPECT_EQ(results[0]->score_number()->currentNumber(), c.score);
        }
        const ScriptTap& last = c.taps.back();
        for (const ScriptTap& t : c.taps) {
            if (*t.after) {
                ASSERT_TRUE(stepUntilStep(t.after));
            }
            SCOPED_TRACE(overlay()->current_step());
            EXPECT_EQ(stored(), std::make_pair(2, c.step));
            ASSERT_TRUE(stepUntil([&] { return overlay()->ready(); }, 64));
            if (&t != &last) tapAndStep(engine::Point(t.x, t.y));
        }
        ASSERT_TRUE(sceneChangesAfter([&] { tapAndStep(engine::Point(last.x, last.y)); }, 64));
        EXPECT_EQ(runningSceneType(), c.next_scene);
        EXPECT_EQ(stored(), std::make_pair(c.next == 25 ? 3 : 2, c.next));
        for (GameItemType item : c.items) EXPECT_TRUE(logic()->game_option().IsItemEnabled(item));
        if (c.next_scene == SCENE_GAME) {
            EXPECT_EQ(overlay(), nullptr);
        }
        GameLogic::instance()->SetGameOption(GameOption());
        director()->replaceScene(engine::Scene::create());
        step();
    }
}

TEST_F(TutorialChainsTest, WithoutHeartsTheHubTourRunsUntilItIsMarkedShown) {
    Tutorial* tutorial = Tutorial::instance();
    tutorial->saveState(4, 27);
    SetFriendsRanking({{2001, 10}, {kUid, 5}}, 1);
    engine::UserDefault::getInstance()->setInteger64ForKey("rank_sync", kStartTime);
    auto openHub = [&](int hearts) {
        SetPlayer(kUid, 10, 100, hearts, kStartTime);
        EXPECT_TRUE(sceneChangesAfter([] { SceneManager::instance()->ChangeScene(SCENE_RANKING); }, 64,
                                      SCENE_RANKING));
        return overlay();
    };
    // A player with hearts never sees it.
    EXPECT_EQ(openHub(1), nullptr);

    // From step 1 on the hub to the find-friend screen.
    TutorialLayer* layer = openHub(0);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->current_step(), "HeartRunOutStep1");
    tapWhenReady(320, 480);
    EXPECT_EQ(layer->current_step(), "HeartRunOutStep2");
    tapWhenReady(320, 480);
    EXPECT_EQ(layer->holes().size(), 1u);
    tapWhenReady(320, 480);
    ASSERT_EQ(layer->current_step(), "HeartRunOutStep4");
    tapWhenReady(320, 480);  // outside the heart button
    EXPECT_EQ(layer->current_step(), "HeartRunOutStep4");
    tapAndStep(engine::Point(480, 50));
    EXPECT_EQ(layer->current_step(), "HeartRunOutStep5");
    ASSERT_TRUE(stepUntilScene(SCENE_FIND_FRIEND));
    EXPECT_FALSE(tutorial->checkEnergyRunOutProgress());

    // Interrupted before step 10: the hub starts the tour over.
    EXPECT_EQ(openHub(0)->current_step(), "HeartRunOutStep1");

    // Steps 6 to 10 on the find-friend screen, whose overlay goes on from step 6.
    SceneManager::instance()->ChangeScene(SCENE_FIND_FRIEND);
    ASSERT_TRUE(stepUntilScene(SCENE_FIND_FRIEND));
    layer = overlay();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->current_step(), "HeartRunOutStep6");
    tapWhenReady(320, 480);
    tapWhenReady(320, 480);
    EXPECT_EQ(layer->holes().size(), 1u);
    tapWhenReady(320, 480);
    ASSERT_EQ(layer->current_step(), "HeartRunOutStep9");
    EXPECT_TRUE(layer->ready());  // no text: the finger's button takes the tap at once
    ASSERT_TRUE(sceneChangesAfter([&] { tapAndStep(engine::Point(320, 75)); }, 64, SCENE_RANKING));
    EXPECT_TRUE(tutorial->checkEnergyRunOutProgress());

    // Back on the hub, the tour goes on at step 11.
    layer = overlay();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->current_step(), "HeartRunOutStep11");
    tapWhenReady(320, 480);
    ASSERT_EQ(layer->current_step(), "HeartRunOutStep12");
    tapWhenReady(550, 630);
    EXPECT_EQ(layer->current_step(), "HeartRunOutStep13");
    tapWhenReady(320, 480);
    EXPECT_EQ(layer->current_step(), "HeartRunOutStep14");
    // Steps 15 and 16 take the first tap, before the touch mark.
    tapAndStep(engine::Point(320, 480));
    EXPECT_EQ(layer->current_step(), "HeartRunOutStep15");
    EXPECT_FALSE(layer->ready());
    tapAndStep(engine::Point(320, 480));
    EXPECT_EQ(layer->current_step(), "HeartRunOutStep16");
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("tuto_energy_run_out", false));
    // Shown once: never again, also after a restart.
    EXPECT_EQ(openHub(0), nullptr);
    tutorial->loadTutorialState();
    EXPECT_EQ(openHub(0), nullptr);
}

TEST_F(TutorialChainsTest, AFirstRunAsksTheServerNothingBeforeTheSignup) {
    SceneManager::instance()->ChangeScene(SCENE_LOADING);
    ASSERT_TRUE(stepUntilScene(SCENE_WELCOME));
    EXPECT_EQ(stored(), std::make_pair(1, 0));
    tapAndStep(engine::Point(300, 830));
    input().insertText("Neo");
    step();
    ASSERT_TRUE(tapImage("welcome/btn_ok.png"));
    ASSERT_TRUE(stepUntil([&] { return runningSceneType() == SCENE_GAME && overlay(); }, 64 * 5));
    EXPECT_EQ(stored(), std::make_pair(2, 1));
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("tuto_name", ""), "Neo");

    // The first game: two texts, six pops, the closing text.
    toFreePlay();
    autoplay::LargestGroupPlayer player;
    auto play = [&] {
        if (JewelTableLayer* board = logic()->jewel_table_layer())
            if (std::optional<autoplay::Cell> cell = player.NextTap(*logic(), *board))
                input().tap(engine::Point(50 + 90 * cell->x, 192 + 90 * cell->y));
    };
    ASSERT_TRUE(stepUntil(
        [&] {
            if (overlay()->current_step() == "PlayAStep5") return true;
            play();
            return false;
        },
        64 * 40));
    ASSERT_TRUE(sceneChangesAfter([&] { tapWhenReady(320, 480); }, 64));
    EXPECT_EQ(stored(), std::make_pair(2, 2));

    // The second game with boom, paint and hyper, played to its end.
    const GameOption& option = logic()->game_option();
    EXPECT_TRUE(option.IsBoomEnabled() && option.IsPaintEnabled() && option.IsItemEnabled(kGameItemHyper));
    player = autoplay::LargestGroupPlayer();
    ASSERT_TRUE(stepUntil(
        [&] {
            if (runningSceneType() != SCENE_GAME) return true;
            play();
            return false;
        },
        64 * 120));
    EXPECT_EQ(runningSceneType(), SCENE_RESULT_SCORE);
    EXPECT_EQ(stored(), std::make_pair(2, 3));

    // Result A takes the tap in its rectangle before its finger shows at 3 s.
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->started(), "ResultA");
    step(64);
    EXPECT_EQ(overlay()->current_step(), "");
    ASSERT_TRUE(sceneChangesAfter([&] { tapAndStep(engine::Point(450, 220)); }, 64, SCENE_LEVEL_UP));
    EXPECT_EQ(stored(), std::make_pair(2, 4));
    // The level-up likewise, before 3.5 s; then the sign-up.
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->started(), "LevelupA");
    step(64);
    ASSERT_TRUE(sceneChangesAfter([&] { tapAndStep(engine::Point(180, 60)); }, 64, SCENE_SIGNUP));
    EXPECT_EQ(stored(), std::make_pair(3, 25));
    EXPECT_EQ(game.request_count(), 0u);

    // The channel sign-up is the first request; its agreement ends the tutorial.
    bp::PmResponseSignup created;
    created.set_signup_result(1);
    created.set_password("server-pass");
    game.On(pt::REQUEST_SIGN_UP, gameserver::ServerReply::Message(created));
    ASSERT_TRUE(stepUntil([&] { return popupWith(text(41)) != nullptr; }));
    ASSERT_EQ(game.request_count(), 1u);
    EXPECT_EQ(game.requests()[0].header.command, pt::REQUEST_SIGN_UP);
    ASSERT_TRUE(tapOkOf(text(41)));
    EXPECT_EQ(stored(), std::make_pair(3, 26));
    ASSERT_TRUE(tapImage("welcome/btn_ok.png"));
    EXPECT_EQ(stored(), std::make_pair(4, 27));
    ASSERT_TRUE(stepUntilScene(SCENE_LOADING));
    // The general sequence: the start button, no tutorial.
    ASSERT_TRUE(stepUntilImage("loading_text_2.png"));
    EXPECT_FALSE(Tutorial::instance()->state());
}

TEST_F(TutorialChainsTest, ARestartResumesTheScriptAtTheStartOfItsStretch) {
    bp::PmResponseRanking empty;
    empty.mutable_ranking_list();
    game.On(pt::REQUEST_RANKING, gameserver::ServerReply::Message(empty));
    struct Case {
        int state;
        int step;
        SceneType scene;
        std::pair<int, int> resumed;
        int best;           // the canned best score, -1: not canned
        const char* first;  // the overlay's first step there, "" for none
    } cases[] = {
        {0, 0, SCENE_WELCOME, {1, 0}, -1, ""},
        {2, 1, SCENE_WELCOME, {1, 0}, -1, ""},
        {2, 4, SCENE_WELCOME, {1, 0}, -1, ""},
        {2, 5, SCENE_RANKING, {2, 5}, 35185, "RankviewAStep1"},
        {2, 8, SCENE_RANKING, {2, 5}, 35185, "RankviewAStep1"},
        {2, 10, SCENE_RANKING, {2, 9}, 89382, "RankviewBStep1"},
        {2, 13, SCENE_RANKING, {2, 12}, 99382, "RankviewCStep1"},
        {2, 17, SCENE_RANKING, {2, 12}, 99382, "RankviewCStep1"},
        {2, 19, SCENE_RANKING, {2, 18}, 135984, "RankviewDStep1"},
        {2, 23, SCENE_RANKING, {2, 18}, 135984, "RankviewDStep1"},
        {3, 25, SCENE_SIGNUP, {3, 25}, -1, ""},
        {7, 3, SCENE_WELCOME, {1, 0}, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.state) + "," + std::to_string(c.step));
        storeTutorial(c.state, c.step);
        engine::UserDefault::getInstance()->setStringForKey("tuto_name", "Neo");
        engine::UserDefault::getInstance()->flush();
        engine::UserDefault::getInstance()->reload();
        ASSERT_TRUE(
            sceneChangesAfter([] { SceneManager::instance()->ChangeScene(SCENE_LOADING); }, 64 * 10, c.scene))
            << runningSceneType();
        EXPECT_EQ(stored(), c.resumed);
        const bi::UserInfo* user = UserInfo::instance()->user_info();
        if (c.state == 2 && c.step >= 5) {
            ASSERT_NE(user, nullptr);
            EXPECT_EQ(user->name(), "Neo");
        }
        if (c.best >= 0) {
            EXPECT_EQ(UserInfo::instance()->game_score(), c.best);
        }
        if (*c.first) {
            EXPECT_TRUE(stepUntilStep(c.first));
        }
        EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("tuto_name", ""), "Neo");
        director()->replaceScene(engine::Scene::create());
        step();
    }
    // Nothing asked for but the canned hub's list and the sign-up of state 3.
    for (const auto& r : game.requests())
        EXPECT_TRUE(r.header.command == pt::REQUEST_RANKING || r.header.command == pt::REQUEST_SIGN_UP)
            << r.header.command;
}

}  // namespace
}  // namespace zolt::test
