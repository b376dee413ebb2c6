// Whole games by items, played against the fake game server: the timeline of states at 1/64 s
// and 1/8 s, the score against the independent model after every pop and as sent, the one
// result request, the log line, the next scene, the sounds, and a seed that repeats its record.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "play/GameItemType.h"
#include "play/GameLogic.h"
#include "play/JewelTableLayer.h"
#include "protocol_zolt/category.pb.h"
#include "protocol_zolt/packet.pb.h"
#include "support/game/PlayHarness.h"
#include "support/game/ScoreModel.h"

namespace zolt::test {
namespace {

// Drives games from the countdown to the scene after the result and checks them by frame number.
// startPlay sets a game up, stepToState runs the countdown and playToEnd feeds it moves; the tests
// then read the state frames, the pop frames and the record. The result request is awaited before
// the one further step that closes each game. One server serves all games of a test, so request
// counts grow from game to game.
uint32_t Bit(GameItemType item) {
    return 1u << item;
}

class WholeGameTest : public PlayHarness {
protected:
    // The model fed from the record equals the game after every pop and at the end.
    void expectModelAgrees() {
        // This 7 does not follow startPlay: the 1/8 s test passes 3 there and is still checked
        // with 7 here.
        ScoreModel model(logic()->game_option().GetOption(), 7, 0);
        for (size_t i = 0; i < record.pops().size(); ++i) {
            const GameLogic::PopRecord& pop = record.pops()[i];
            if (pop.panda)
                model.Panda();
            else
                model.Pop(pop.time, pop.state, pop.type, pop.value);
            // Totals build on earlier pops, so the first mismatch stops the replay. ASSERT leaves
            // only this helper: the calling test goes on, and the final comparison below is
            // skipped.
            ASSERT_EQ(model.raw(), static_cast<int64_t>(pop.raw))
                << "pop " << i << " at " << pop.time << " state " << pop.state << ": " << model.describe()
                << "\n"
                << record.text() << trace();
        }
        EXPECT_EQ(model.result(), static_cast<int64_t>(logic()->score(false)));
    }
    // Decodes afresh everything the server has recorded, so the list covers earlier games of the
    // test too. A body that does not parse fails the test but still counts as an entry.
    std::vector<bp::PmRequestGameFinished> finished() {
        std::vector<bp::PmRequestGameFinished> out;
        for (const gameserver::RecordedRequest& r : server.requests()) {
            if (r.header.command != pt::GAME_FINISHED) continue;
            bp::PmRequestGameFinished req;
            EXPECT_TRUE(r.ParseBody(req));
            out.push_back(req);
        }
        return out;
    }
    // The game's sounds among all audio calls, in order.
    std::vector<std::string> gameSounds() {
        const std::vector<std::string> wanted = {
            "sound_zolt/game_ready.mp3",    "sound_zolt/game_go.mp3",  "sound_zolt/bgm_game.mp3",
            "sound_zolt/effect_timeup.mp3", "sound_zolt/game_end.mp3", "sound_zolt/game_fever_end.mp3"};
        std::vector<std::string> out;
        for (const engine::AudioCall& call : audioCalls()) {
            // A stop is handled before the empty-argument check, as it needs no file name. It
            // gives "off" only directly after the time-up sound in the filtered list.
            if (call.op == "stopEffect" && !out.empty() && out.back() == "effect_timeup on")
                out.push_back("off");
            if (call.args.empty()) continue;
            if (std::find(wanted.begin(), wanted.end(), call.args[0]) == wanted.end()) continue;
            // "sound_zolt/" has 11 characters and ".mp3" 4, hence 15: "sound_zolt/game_go.mp3" has
            // 22, which leaves 7 for "game_go".
            std::string name = call.args[0].substr(11, call.args[0].size() - 15);
            if (name == "effect_timeup") name += " on";
            // Neighbouring repeats of a sound fold into one entry.
            if (out.empty() || out.back() != name) out.push_back(name);
        }
        return out;
    }
    int countdownFrames() const {
        // The result is the position of the first trace line with this prefix; rfind from 0 tries
        // only the line's start.
        for (size_t i = 0; i < trace_.size(); ++i)
            if (trace_[i].rfind("0 state 3", 0) == 0) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(WholeGameTest, EveryItemSetPlaysItsTimelineAndScoresAsTheModel) {
    const struct {
        const char* name;
        uint32_t option;
        // Rows with a best of 1000 expect the high score scene, rows with 0 the ordinary result.
        int best;
        int scene;
    } cases[] = {
        {"none", 0, 0, SCENE_RESULT_SCORE},
        {"timer", Bit(kGameItemTimer), 0, SCENE_RESULT_SCORE},
        {"fever", Bit(kGameItemFever), 1000, SCENE_HIGH_SCORE},
        {"hyper", Bit(kGameItemHyper), 0, SCENE_RESULT_SCORE},
        {"panda", Bit(kGameItemPanda), 1000, SCENE_HIGH_SCORE},
        {"hyper + panda", Bit(kGameItemHyper) | Bit(kGameItemPanda), 0, SCENE_RESULT_SCORE},
        {"shield + fever", Bit(kGameItemShield) | Bit(kGameItemFever), 0, SCENE_RESULT_SCORE},
        {"focus", Bit(kGameItemFocus), 0, SCENE_RESULT_SCORE},
        {"paint + boom", Bit(kGameItemPaint) | Bit(kGameItemBoom), 1000, SCENE_HIGH_SCORE},
    };
    size_t requests = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Player player;
        player.best = c.best;
        setPlayer(player);
        takeAudioCalls();
        startPlay(c.option, 7);
        ASSERT_TRUE(stepToState(GAME_STATE_RUNNING, 400));
        // 160 frames of 1/64 s are 2.5 s.
        EXPECT_EQ(countdownFrames(), 160);
        ASSERT_TRUE(playToEnd(largestGroup())) << trace();
        const bool timer = (c.option & Bit(kGameItemTimer)) != 0;
        const bool hyper = (c.option & Bit(kGameItemHyper)) != 0;
        // Hyper wins over panda: with both set, the panda state must not occur, and its frame is
        // -1.
        const bool panda = !hyper && (c.option & Bit(kGameItemPanda)) != 0;
        // At 64 frames a second the last seconds start at 50 s and time is up at 60 s. With the
        // timer item, bonus time starts at 60 s and time is up at 65 s, frame 4160.
        EXPECT_EQ(stateFrame(GAME_STATE_LAST_SECONDS), 3200);
        EXPECT_EQ(stateFrame(GAME_STATE_BONUS_TIME), timer ? 3840 : -1);
        const int timeUp = stateFrame(GAME_STATE_TIME_UP);
        EXPECT_EQ(timeUp, timer ? 4160 : 3840);
        const int last = stateFrame(GAME_STATE_LAST_ZOLT);
        EXPECT_EQ(last, timeUp + 64);
        std::vector<int> lastPops, hyperPops;
        for (size_t i = 0; i < popFrames().size(); ++i) {
            // The last-pop steps; a paint's delayed pop of its new colour comes between them.
            if (record.pops()[i].state == GAME_STATE_LAST_ZOLT && record.pops()[i].type >= JEWEL_SPECIAL)
                lastPops.push_back(popFrames()[i]);
            if (record.pops()[i].state == GAME_STATE_HYPER_ENDING) hyperPops.push_back(popFrames()[i]);
        }
        for (size_t k = 0; k < lastPops.size(); ++k)
            EXPECT_EQ(lastPops[k], last + 32 * static_cast<int>(k + 1));
        // Half a second follows the last special pop. Without the timer, last is 3904: three
        // special pops fall on 3936, 3968 and 4000, and ending is 4032. With none it is 3936.
        const int ending = last + 32 * static_cast<int>(lastPops.size() + 1);
        EXPECT_EQ(stateFrame(GAME_STATE_HYPER_ENDING), hyper ? ending : -1);
        EXPECT_EQ(stateFrame(GAME_STATE_PANDA_COIN), panda ? ending : -1);
        if (hyper) {
            // The accesses below need these entries to exist, hence ASSERT. The 33 pops span 565 -
            // 196 = 369 frames, about 0.18 s apart.
            ASSERT_EQ(hyperPops.size(), 33u);
            EXPECT_EQ(hyperPops.front(), ending + 196);
            EXPECT_EQ(hyperPops[1], ending + 208);
            EXPECT_EQ(hyperPops.back(), ending + 565);
        }
        // With neither hyper nor panda the game ends on the ending frame itself.
        EXPECT_EQ(stateFrame(GAME_STATE_ENDED), ending + (hyper ? 680 : panda ? 361 : 0));
        expectModelAgrees();

        // Requests of earlier cases are still listed, so this game's is number requests + 1 and
        // stands last.
        ASSERT_TRUE(server.RunUntil([&] { return finished().size() == requests + 1; }));
        const bp::PmRequestGameFinished sent = finished().back();
        ++requests;
        EXPECT_EQ(sent.game_id(), bi::kLomariZolt);
        EXPECT_EQ(sent.uid(), kUid);
        EXPECT_EQ(sent.score(), static_cast<int32_t>(logic()->score(false)));
        EXPECT_NE(clientLog().find("[GameEnd] level:7,score:" + std::to_string(logic()->score(false)) +
                                   ",option:" + std::to_string(c.option)),
                  std::string::npos);
        step();
        EXPECT_EQ(runningSceneType(), c.scene);
        EXPECT_EQ(gameSounds(),
                  (std::vector<std::string>{"game_ready", "game_go", "bgm_game", "effect_timeup on", "off",
                                            "game_end", "game_fever_end"}));
    }
}

TEST_F(WholeGameTest, HyperAndPandaKeepTheirTimesAtAnEighthOfASecond) {
    size_t games = 0;
    for (uint32_t option : {Bit(kGameItemHyper), Bit(kGameItemPanda)}) {
        SCOPED_TRACE(option);
        setPlayer(Player{});
        // Like 1/64, 1/8 is an exact binary fraction, so the step itself carries no rounding
        // error.
        const float dt = 1.0f / 8;
        startPlay(option, 3, dt);
        ASSERT_TRUE(stepToState(GAME_STATE_RUNNING, 60, dt));
        EXPECT_EQ(countdownFrames(), 20);
        // Declared inside the loop so that the second game does not wait for a time left by the
        // first.
        int next = 0;
        ASSERT_TRUE(playToEnd(
            [&](int) -> std::optional<autoplay::Cell> {
                if (logic()->current_time() < next) return std::nullopt;
                // Set before the choice, so a try that finds no group waits as well: after a try
                // at 1000, a call at 1125 makes no move and one at 1250 may.
                next = logic()->current_time() + 250;
                JewelTableLayer* board = logic()->jewel_table_layer();
                return board ? autoplay::LargestGroupPlayer::Choose(*logic(), *board) : std::nullopt;
            },
            dt, 2000))
            << trace();
        // The same moments as at 1/64 s: 400 / 8 = 50 s and 480 / 8 = 60 s.
        EXPECT_EQ(stateFrame(GAME_STATE_LAST_SECONDS), 400);
        EXPECT_EQ(stateFrame(GAME_STATE_TIME_UP), 480);
        const int last = stateFrame(GAME_STATE_LAST_ZOLT);
        EXPECT_EQ(last, 488);
        std::vector<int> lastPops, hyperPops;
        for (size_t i = 0; i < popFrames().size(); ++i) {
            // The last-pop steps; a paint's delayed pop of its new colour comes between them.
            if (record.pops()[i].state == GAME_STATE_LAST_ZOLT && record.pops()[i].type >= JEWEL_SPECIAL)
                lastPops.push_back(popFrames()[i]);
            if (record.pops()[i].state == GAME_STATE_HYPER_ENDING) hyperPops.push_back(popFrames()[i]);
        }
        for (size_t k = 0; k < lastPops.size(); ++k)
            EXPECT_EQ(lastPops[k], last + 4 * static_cast<int>(k + 1));
        // Half a second is 4 frames here: special pops at 492 and 496 put ending at 500.
        const int ending = last + 4 * static_cast<int>(lastPops.size() + 1);
        if (option == Bit(kGameItemHyper)) {
            EXPECT_EQ(stateFrame(GAME_STATE_HYPER_ENDING), ending);
            ASSERT_EQ(hyperPops.size(), 33u);
            // Coarse frames reach a moment slightly later: 25 / 8 = 3.125 s against 196 / 64 =
            // 3.0625 s.
            EXPECT_EQ(hyperPops.front(), ending + 25);
            EXPECT_EQ(hyperPops.back(), ending + 71);
            EXPECT_EQ(stateFrame(GAME_STATE_ENDED), ending + 85);
        } else {
            EXPECT_EQ(stateFrame(GAME_STATE_PANDA_COIN), ending);
            // 46 / 8 = 5.75 s is the first coarse frame after 361 / 64, about 5.64 s.
            EXPECT_EQ(stateFrame(GAME_STATE_ENDED), ending + 46);
        }
        expectModelAgrees();
        EXPECT_TRUE(awaitRequests(pt::GAME_FINISHED, ++games));
        step();
    }
}

TEST_F(WholeGameTest, ASeedRepeatsItsRecord) {
    std::string first;
    for (int run = 0; run < 2; ++run) {
        // Both runs start from the same player, so the seed and items alone decide the record.
        setPlayer(Player{});
        startPlay(Bit(kGameItemPaint) | Bit(kGameItemBoom), 11);
        ASSERT_TRUE(stepToState(GAME_STATE_RUNNING, 400));
        ASSERT_TRUE(playToEnd(largestGroup()));
        EXPECT_TRUE(awaitRequests(pt::GAME_FINISHED, static_cast<size_t>(run + 1)));
        step();
        if (run == 0) first = record.text();
    }
    // Guards the comparison below: two empty or very short records would match without proving
    // anything.
    EXPECT_GT(record.pops().size(), 50u);
    EXPECT_EQ(record.text(), first);
}

}  // namespace
}  // namespace zolt::test
