// The result chain's screens without the server: reward and level tables, where OK leads, the
// level-up on the model (and the dev server's booking of it), the friend the rank-up shows, the
// tutorial's fixed steps, the share texts and their rows, and the jump menu.

#include <gtest/gtest.h>

#include "LobbyHarness.h"
#include "devserver/DevHandlers.h"
#include "engine/base/Director.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "entry/TutorialLayer.h"
#include "lobby/HeaderMenuLayer.h"
#include "lobby/HighScoreLayer.h"
#include "lobby/LevelTables.h"
#include "lobby/LevelUpLayer.h"
#include "lobby/RankUpLayer.h"
#include "lobby/RankUpShare.h"
#include "lobby/ResultScoreLayer.h"
#include "lobby/ResultTmpLayer.h"
#include "play/LevelBonus.h"
#include "shell/SceneManager.h"
#include "support/game/GameLogicProbe.h"
#include "support/game/SceneLookup.h"
#include "widgets/ListView.h"
#include "widgets/NumberNode.h"

namespace zolt::test {
namespace {

// Runs the screens after a game one at a time, with the outcome of the game planted through
// GameLogicProbe instead of played. A test sets the player, the probe and, where needed, the
// tutorial step, and only then creates the screen, because creating and showing it already credits
// the reward or performs the level-up. OK handlers are judged by the scene they leave running or
// pending. GameLogic, UserInfo and the tutorial are singletons, so a value set for one case lasts
// until the next case overwrites it.
constexpr int64_t kMe = 1000;

bi::RankingInfo Entry(int64_t uid, int32_t score, const std::string& name = "friend") {
    bi::RankingInfo e;
    e.set_uid(uid);
    e.set_score(score);
    e.set_name(name);
    return e;
}

class ResultChainTest : public LobbyHarness {
protected:
    void SetUp() override {
        LobbyHarness::SetUp();
        // A skip in the base SetUp returns only from that function, so this one has to stop by
        // itself.
        if (IsSkipped()) return;
        SetPlayer(kMe, 10, 100, 2, 0);
        GameLogicProbe::Reset();
        // The first argument is the player's new rank, the last the list of overtaken friends.
        // Rank 1 with nobody overtaken is the neutral start.
        GameLogicProbe::SetResult(1, 0, false, {});
    }
    void TearDown() override {
        // The probe writes to state that outlives the fixture, so a planted result would reach
        // later tests.
        GameLogicProbe::SetResult(0, 0, false, {});
        LobbyHarness::TearDown();
    }
    // State 2 is a running tutorial; the step picks the fixed scores and the script a screen uses.
    void tutorialAt(int step) { Tutorial::instance()->saveState(2, step); }
    // More than one overlay gives nullptr as well as none, so a script started twice fails the
    // caller's check.
    TutorialLayer* overlayOf(engine::Node* layer) {
        std::vector<TutorialLayer*> found = findAll<TutorialLayer>(layer);
        return found.size() == 1 ? found[0] : nullptr;
    }
    bi::GameInfo* game() { return UserInfo::instance()->game_info(); }
};

TEST_F(ResultChainTest, RewardLookupsCompareUnsignedAndDifferAtTheBounds) {
    struct Case {
        // The experience steps include their upper bound: 1000 still gives 50 and 1001 gives 62.
        // Juksoon exclude both ends of their range, so 0 and 1000000 give none while 1 gives 3 and
        // 999999 gives 7. The largest unsigned value would be -1 if compared as signed and would
        // fall to the lowest step; it has to give 200.
        unsigned score, exp, juksoon;
    } cases[] = {
        {0, 50, 0},       {1, 50, 3},        {1000, 50, 3},     {1001, 62, 3},         {5000, 62, 3},
        {999999, 200, 7}, {1000000, 200, 0}, {1000001, 200, 0}, {0xFFFFFFFFu, 200, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        EXPECT_EQ(ResultScoreLayer::GetRewardExp(c.score), c.exp);
        EXPECT_EQ(ResultScoreLayer::GetRewardJuksoon(c.score), c.juksoon);
    }
}

TEST_F(ResultChainTest, OkLeadsToLevelUpRankUpOrPreparationAndNeverLevelsPastTheTables) {
    struct Case {
        // Level 1 needs 60 experience, so 59 stays and 72 rises. At level 98 the border is 87138,
        // where the level-up goes before a rank-up that is also due; one point less leads to the
        // rank-up. From level 99 on no amount leads to a level-up.
        int level, exp;
        bool rankUp;
        int scene;
    } cases[] = {
        {1, 72, false, SCENE_LEVEL_UP},        {1, 59, false, SCENE_GAME_READY},
        {1, 59, true, SCENE_RANK_UP},          {0, 0, false, SCENE_LEVEL_UP},
        {98, 87138, true, SCENE_LEVEL_UP},     {98, 87137, true, SCENE_RANK_UP},
        {99, 999999, false, SCENE_GAME_READY}, {120, 999999, true, SCENE_RANK_UP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(ResultScoreLayer::NextScene(c.level, c.exp, c.rankUp), c.scene);
    }
    // The layer asks the model: 10 + 62 exp at level 1 leads to the level-up.
    SetPlayer(kMe, 10, 100, 2, 0, 1, 10);
    // The level-1 bonus is 1 %, rounded down: 4951 + 49 = 5000. That score is worth 62 experience
    // and 3 juksoon, so the model reads 72 and 103 before OK is pressed.
    GameLogicProbe::SetRawScore(4951);
    ResultScoreLayer* result = show(ResultScoreLayer::create());
    EXPECT_EQ(game()->exp(), 72);
    EXPECT_EQ(game()->money(), 103);
    result->ResultOkButtonCallback(nullptr);
    step();
    EXPECT_EQ(runningSceneType(), SCENE_LEVEL_UP);
}

TEST_F(ResultChainTest, IconsFlyOnTimeAndTheHeaderCountsAtThreeSeconds) {
    SetPlayer(kMe, 10, 100, 2, 0, 1, 10);
    GameLogicProbe::SetRawScore(4951);
    ResultScoreLayer* screen = show(ResultScoreLayer::create());
    // findByImage returns hidden nodes too, which is why three icons of a kind are found from the
    // start while only one of them is visible.
    auto visible = [&](const char* image) {
        int n = 0;
        for (engine::Node* node : findByImage(screen, image)) n += node->isVisible() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(findByImage(screen, "game/exp_icon.png").size(), 3u);
    EXPECT_EQ(findByImage(screen, "game/juksoon_icon.png").size(), 3u);
    struct Moment {
        float at;
        int exp, juksoon;
        // 10 of the 60 experience for level 2 is 16 % rounded down, so a larger number means that
        // the gauge has started to count.
        bool counting;  // the gauge has left 16 %
    } moments[] = {
        {1.45f, 1, 1, false}, {1.55f, 2, 1, false}, {2.05f, 3, 2, false},
        {2.55f, 3, 3, false}, {2.95f, 3, 3, false}, {3.2f, 3, 3, true},
    };
    // Starts at 1 and not 0, so the first moment, frame 92, is reached with 91 steps. Later
    // moments step only the difference.
    int frames = 1;
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.at);
        const int frame = static_cast<int>(m.at * 64);
        step(frame - frames);
        frames = frame;
        EXPECT_EQ(visible("game/exp_icon.png"), m.exp);
        EXPECT_EQ(visible("game/juksoon_icon.png"), m.juksoon);
        EXPECT_EQ(screen->header_menu()->percent_number()->currentNumber() > 16u, m.counting);
    }
}

TEST_F(ResultChainTest, LevelUpTakesTheEntryOffFillsHeartsAndGivesTheSameAsTheServer) {
    struct Case {
        int level, exp, hearts, channel;
        // 72 - 60 leaves 12. Hearts are filled to 5 but a store of 7 is not cut down, and the
        // refill time is cleared only when hearts were really added. Channel 4 gives 1 gold on top
        // of 10, channel 3 gives 10. Above the tables the last entry, 88548, is taken off.
        int newExp, newHearts, gold;
        bool refillCleared;
    } cases[] = {
        {1, 72, 2, 4, 12, 5, 11, true},
        {1, 72, 5, 4, 12, 5, 11, false},
        {1, 72, 7, 4, 12, 7, 11, false},
        {1, 72, 2, 3, 12, 5, 20, true},
        {120, 90000, 2, 4, 90000 - 88548, 5, 11, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hearts * 10 + c.channel);
        SetPlayer(kMe, 10, 100, c.hearts, 12345, c.level, c.exp);
        // Changes the model directly, with no screen involved, so the numbers can be compared with
        // the server's booking below.
        LevelUpLayer::LevelUp(static_cast<unsigned>(LevelUpBonusGold(c.channel)));
        EXPECT_EQ(game()->level(), c.level + 1);
        EXPECT_EQ(game()->exp(), c.newExp);
        EXPECT_EQ(game()->heart(), c.newHearts);
        EXPECT_EQ(UserInfo::instance()->user_info()->cash(), c.gold);
        EXPECT_EQ(game()->last_energy_inc_time(), c.refillCleared ? 0 : 12345);
        if (c.level >= kLastLevel) continue;  // the server never levels past the tables
        // The dev server books the same from a game that brings the experience there.
        devserver::Player p;
        p.uid = kMe;
        p.level = c.level;
        // The server adds the reward itself: 5000 points bring 62, so it has to start at 72 - 62 =
        // 10 to arrive at the same experience.
        p.exp = c.exp - 62;
        p.cash = 10;
        p.heart = c.hearts;
        p.last_energy_inc_time = 12345;
        p.channel = c.channel;
        devserver::BookGameResult(p, 5000);
        EXPECT_EQ(p.level, game()->level());
        EXPECT_EQ(p.exp, game()->exp());
        EXPECT_EQ(p.cash, UserInfo::instance()->user_info()->cash());
        EXPECT_EQ(p.heart, game()->heart());
        EXPECT_EQ(p.last_energy_inc_time, game()->last_energy_inc_time());
    }
    // The screen shows the new level, its bonus and the gold; the tables clamp at 99.
    SetPlayer(kMe, 10, 100, 2, 0, 98, 88548);
    // Creating the screen performs the level-up, so a player set to 98 is shown as 99.
    LevelUpLayer* screen = show(LevelUpLayer::create());
    EXPECT_EQ(screen->level_number()->currentNumber(), 99u);
    EXPECT_EQ(screen->percent_number()->currentNumber(), static_cast<unsigned>(LevelBonusPercent(99)));
    EXPECT_EQ(screen->gold_number()->currentNumber(), 1u);
    EXPECT_EQ(LevelBonusPercent(120), LevelBonusPercent(99));
    // Levels outside the table are clamped at the top and give 0 below it, so a level like 120 or
    // -3 doesn't read past the array.
    EXPECT_EQ(LevelExp(120), kLevelExpTable[99]);
    EXPECT_EQ(LevelExp(-3), 0);
}

TEST_F(ResultChainTest, RankUpShowsTheBestOvertakenFriendTheLaterOfEqualOnes) {
    std::vector<bi::RankingInfo> a = {Entry(7001, 5000, "five"), Entry(7002, 7000, "seven")};
    // On equal scores the later entry wins, so the search has to replace its best on "greater or
    // equal".
    std::vector<bi::RankingInfo> tie = {Entry(7001, 7000, "first"), Entry(7002, 7000, "second")};
    for (auto [list, name] : {std::pair{a, "seven"}, std::pair{tie, "second"}}) {
        GameLogicProbe::SetResult(3, 0, false, list);
        // An empty list gives nullptr, so a caller has to check before it uses the friend.
        const bi::RankingInfo* best = RankUpLayer::BestLooser(GameLogic::instance()->looser_list());
        ASSERT_NE(best, nullptr);
        EXPECT_EQ(best->name(), name);
    }
    EXPECT_EQ(RankUpLayer::BestLooser({}), nullptr);
    GameLogicProbe::SetResult(3, 0, false, a);
    RankUpLayer* screen = show(RankUpLayer::create());
    EXPECT_EQ(findByText(screen->friend_card(), "seven").size(), 1u);
    std::vector<NumberNode*> ranks = findAll<NumberNode>(screen->friend_card());
    ASSERT_EQ(ranks.size(), 2u);
    // The friend was just overtaken and stands one place below the player: new rank 3, friend 4.
    // The rank comes first in the card and the score second.
    EXPECT_EQ(ranks[0]->currentNumber(), 4u);  // the new rank + 1
    EXPECT_EQ(ranks[1]->currentNumber(), 7000u);
}

TEST_F(ResultChainTest, TutorialStepsShowTheirFixedScoresAndStartTheirChains) {
    GameLogicProbe::SetRawScore(4951);
    struct ResultCase {
        int step;
        // Step 5 has no fixed score and shows the real 5000; the others show their own numbers
        // whatever the game gave.
        unsigned score;
        const char* started;
    } results[] = {{3, 5000, "ResultA"},    {7, 89382, "ResultB"},   {11, 99382, "ResultB"},
                   {16, 135984, "ResultB"}, {22, 378152, "ResultB"}, {5, 5000, ""}};
    for (const ResultCase& c : results) {
        SCOPED_TRACE(c.step);
        // Sets the experience back to 10 for each case, so the 100 checked below must come from
        // the screen itself.
        SetPlayer(kMe, 10, 100, 2, 0, 1, 10);
        tutorialAt(c.step);
        ResultScoreLayer* screen = show(ResultScoreLayer::create());
        step(64);
        EXPECT_EQ(screen->score_number()->currentNumber(), c.score);
        EXPECT_EQ(game()->exp(), 100);    // set, not credited
        EXPECT_EQ(game()->money(), 100);  // nothing credited
        ASSERT_NE(overlayOf(screen), nullptr);
        EXPECT_EQ(overlayOf(screen)->started(), c.started);
        // Together with the 64 frames above this makes 256, or 4 s, so a late juksoon count would
        // have moved the target by now.
        step(192);  // past 3.5 s: the header shows what the player has
        EXPECT_EQ(screen->header_menu()->juksoon_target(), 100);
        screen->ResultOkButtonCallback(nullptr);
        screen->ResultShareButtonCallback(nullptr);
        // With the tutorial running, OK and share must do nothing; a scene change here would break
        // off the script.
        EXPECT_EQ(director()->getPendingScene(), nullptr);
    }
    for (const std::string& call : platform().calls())
        EXPECT_EQ(call.find("sendShareMessage"), std::string::npos);

    struct RankCase {
        int step;
        const char* photo;
        unsigned rank, mine, theirs;
        const char* started;
    } ranks[] = {{8, "photo/17.png", 5, 89382, 50000, "RankupA"},
                 {17, "photo/16.png", 4, 135984, 100000, "RankupB"},
                 {23, "photo/15.png", 3, 378152, 300000, "RankupB"}};
    // The probe says rank 2 and a friend with 10 points. None of this may show up in the cards,
    // which use the tutorial's own ranks, scores and photos.
    GameLogicProbe::SetResult(2, 0, false, {Entry(7001, 10)});
    for (const RankCase& c : ranks) {
        SCOPED_TRACE(c.step);
        tutorialAt(c.step);
        RankUpLayer* screen = show(RankUpLayer::create());
        EXPECT_EQ(findByImage(screen->friend_card(), c.photo).size(), 1u);
        std::vector<NumberNode*> mine = findAll<NumberNode>(screen->my_card());
        std::vector<NumberNode*> theirs = findAll<NumberNode>(screen->friend_card());
        // A rank and a score. Filling the card a second time would leave four numbers.
        ASSERT_EQ(mine.size(), 2u);  // SetRankInfo ran once
        ASSERT_EQ(theirs.size(), 2u);
        EXPECT_EQ(mine[0]->currentNumber(), c.rank);
        EXPECT_EQ(mine[1]->currentNumber(), c.mine);
        EXPECT_EQ(theirs[0]->currentNumber(), c.rank + 1);
        EXPECT_EQ(theirs[1]->currentNumber(), c.theirs);
        ASSERT_NE(overlayOf(screen), nullptr);
        EXPECT_EQ(overlayOf(screen)->started(), c.started);
    }

    struct HighCase {
        int step;
        unsigned now, before;
        const char* started;
        // Step 9 belongs to no high-score script: the overlay is there but starts nothing, and
        // both cards stay without a number.
        size_t numbers;
    } highs[] = {
        {15, 135984, 99382, "HighScoreA", 1}, {21, 378152, 135984, "HighScoreB", 1}, {9, 0, 0, "", 0}};
    for (const HighCase& c : highs) {
        SCOPED_TRACE(c.step);
        tutorialAt(c.step);
        HighScoreLayer* screen = show(HighScoreLayer::create());
        std::vector<NumberNode*> now = findAll<NumberNode>(screen->new_card());
        std::vector<NumberNode*> before = findAll<NumberNode>(screen->old_card());
        ASSERT_EQ(now.size(), c.numbers);
        ASSERT_EQ(before.size(), c.numbers);
        if (c.numbers) {
            EXPECT_EQ(now[0]->currentNumber(), c.now);
            EXPECT_EQ(before[0]->currentNumber(), c.before);
        }
        EXPECT_EQ(overlayOf(screen)->started(), c.started);
    }

    // Level-up at step 4: the overlay, and OK does nothing.
    tutorialAt(4);
    // 100 experience is well past the 60 for level 2, so the level-up itself is valid and only the
    // tutorial holds OK back.
    SetPlayer(kMe, 10, 100, 2, 0, 1, 100);
    LevelUpLayer* levelUp = show(LevelUpLayer::create());
    ASSERT_NE(overlayOf(levelUp), nullptr);
    EXPECT_EQ(overlayOf(levelUp)->started(), "LevelupA");
    levelUp->OKButtonClick(nullptr);
    EXPECT_EQ(director()->getPendingScene(), nullptr);
}

TEST_F(ResultChainTest, ShareTextsSkipEmptyLinesAndAShortFileGivesEmptyTexts) {
    // The blank second line is dropped and doesn't use up a text, and the fifth line is ignored
    // because only four texts are kept.
    std::array<std::string, 4> full = RankUpShare::ParseShareTexts("a\n\nb\nc\nd\ne");
    EXPECT_EQ(full, (std::array<std::string, 4>{"a", "b", "c", "d"}));
    std::array<std::string, 4> shortFile = RankUpShare::ParseShareTexts("x\ny\n");
    EXPECT_EQ(shortFile, (std::array<std::string, 4>{"x", "y", "", ""}));
    EXPECT_EQ(RankUpShare::ParseShareTexts(""), (std::array<std::string, 4>{}));
    // The packaged file: four lines, an index taken modulo 4.
    EXPECT_FALSE(RankUpShare::GetRankUpShareText(3).empty());
    // 5 modulo 4 is 1.
    EXPECT_EQ(RankUpShare::GetRankUpShareText(5), RankUpShare::GetRankUpShareText(1));
}

TEST_F(ResultChainTest, ShareRowsChangeTheirTextsAndAnEmptyListShowsNone) {
    GameLogicProbe::SetResult(2, 0, false, {Entry(7001, 10, "Ann"), Entry(7002, 20, "Ben")});
    RankUpShare* screen = show(RankUpShare::create());
    ASSERT_NE(screen->list_view(), nullptr);
    ASSERT_EQ(screen->list_view()->get_item_vector().size(), 2u);
    ASSERT_EQ(screen->message_labels().size(), 2u);
    engine::Label* first = screen->message_labels().at(0);
    std::vector<engine::Node*> changes = findByImage(screen, "rank_up_share/message_change.png");
    ASSERT_EQ(changes.size(), 2u);
    // A label starts with text 0, so the first change shows 1, and after 3 it wraps round to 0.
    const int expected[] = {1, 2, 3, 0};
    for (int tag : expected) {
        // The row is told from the sender, so the button has to be passed and not the picture
        // inside it.
        screen->MessageChange(changes[0]->getParent());  // the button holding the picture
        EXPECT_EQ(first->getTag(), tag);
        EXPECT_EQ(first->getString(), RankUpShare::GetRankUpShareText(tag));
    }
    // The other row keeps its first text: a change belongs to one row only.
    EXPECT_EQ(screen->message_labels().at(1)->getTag(), 0);

    GameLogicProbe::SetResult(1, 0, false, {});
    RankUpShare* empty = show(RankUpShare::create());
    EXPECT_EQ(empty->list_view(), nullptr);
    EXPECT_EQ(empty->select_all(), nullptr);
    // Without a list there are no rows to collect from, and the handler has to cope with that
    // instead of reading a null list.
    empty->SendShareButtonClick(nullptr);  // nothing to send, no server asked
    EXPECT_EQ(director()->getPendingScene(), nullptr);
}

TEST_F(ResultChainTest, TheJumpMenuOpensOnlyItsScenes) {
    ResultTmpLayer* menu = show(ResultTmpLayer::create());
    EXPECT_EQ(findByText(menu, "Level UP Scene ").size(), 1u);
    // The tags that open nothing come first, while no scene is pending yet, so a wrong one would
    // show up against nullptr. The ones that open follow and replace each other's pending scene.
    for (int tag : {0, 3, 4, 9, 11, 20, 1, 2, 5, 6, 7, 8, 10}) {
        SCOPED_TRACE(tag);
        const bool opens = tag == 1 || tag == 2 || (tag >= 5 && tag <= 8) || tag == 10;
        engine::Scene* before = director()->getPendingScene();
        engine::Node* sender = engine::Node::create();
        sender->setTag(tag);
        menu->SceneButtonClicked(sender);
        engine::Scene* after = director()->getPendingScene();
        if (opens) {
            ASSERT_NE(after, nullptr);
            EXPECT_NE(after, before);
            // The tag is the scene number itself, so the scene that opens must report the same
            // value.
            EXPECT_EQ(sceneTypeOf(after), tag);
        } else {
            EXPECT_EQ(after, before);
        }
    }
}

}  // namespace
}  // namespace zolt::test
