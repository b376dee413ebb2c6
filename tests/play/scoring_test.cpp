// Scoring from recorded taps: before each tap the board is painted so the tapped jewel has the
// recorded value, the clock is set and the pop requested; no frame runs between taps.

#include <string>
#include <vector>

#include "play/GameLogic.h"
#include "play/JewelNode.h"
#include "play/JewelTableLayer.h"
#include "shell/Tutorial.h"
#include "support/game/BoardFixture.h"

namespace zolt::test {
namespace {

// A group of `value` (below 3 a miss), or a special, paint or boom jewel, tapped at `ms`.
struct Tap {
    int value;  // 0 for the item kinds
    // Read just when value is 0; a group tap carries red as a filler and is painted by its size.
    JewelType item;
    int ms;
};

Tap G(int value, int ms) {
    return {value, JEWEL_RED, ms};
}
Tap S(int ms) {
    return {0, JEWEL_SPECIAL, ms};
}
Tap P(int ms) {
    return {0, JEWEL_PAINT, ms};
}
Tap B(int ms) {
    return {0, JEWEL_BOOM, ms};
}
// n group taps of `value`, the first at `first`, then every `every` ms.
std::vector<Tap> Taps(int n, int value, int first, int every) {
    std::vector<Tap> out;
    for (int i = 0; i < n; ++i) out.push_back(G(value, first + i * every));
    return out;
}
// Joins the parts in order, so a row can mix runs of equal taps with single ones. The overload for
// points below mirrors it, which keeps the two lists of a row in step.
std::vector<Tap> Cat(std::vector<std::vector<Tap>> parts) {
    std::vector<Tap> out;
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
// The points come first and the count second: Times(0, 5) is five misses.
std::vector<int> Times(int points, int n) {
    return std::vector<int>(static_cast<size_t>(n), points);
}
std::vector<int> Cat(std::vector<std::vector<int>> parts) {
    std::vector<int> out;
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Combos 1 to 8 from 3s: the eighth starts fever.
const std::vector<int> kFirstEight = {90, 180, 225, 360, 495, 630, 765, 1350};
// For rows that leave the plain run at the eighth pop, or that go on with a longer run of 1350s.
const std::vector<int> kFirstSeven = {90, 180, 225, 360, 495, 630, 765};

// One recorded game: the set-up, the taps with the points expected for them, and the totals at the
// end. A negative combo, gaugeAfter or best is left unchecked.
struct ScoreRow {
    const char* name;
    std::vector<GameItemType> items;
    int state;
    int gauge;
    std::vector<Tap> taps;
    std::vector<int> points;
    // The sum of the points, so a change to one tap must be carried over here: in row 1, 90 + 320
    // + 250 + 180 = 840.
    int raw;
    int combo;  // -1: not checked
    int gaugeAfter;
    int best;
};

// Replays recorded games against the shared logic. A tap's time is written straight into the
// clock, so a combo is judged late by the gap between two taps and not by frames in between.
class ScoringTest : public BoardFixture {
protected:
    // Paints, sets the clock and pops; answers the points the tap scored.
    int tap(const Tap& t) {
        JewelNode* jewel = t.value > 0 ? paintGroup(t.value) : paintOne(t.item);
        GameLogicProbe::SetTime(t.ms);
        // The score adds up over the game, so the tap's share is the difference. The raw score is
        // read because it leaves out the level bonus.
        const unsigned before = GameLogic::instance()->score(true);
        GameLogic::instance()->ZoltProcess(jewel);
        return static_cast<int>(GameLogic::instance()->score(true) - before);
    }

    void play(const ScoreRow& row) {
        // The reset must come first: the board, items, state and gauge set below are the row's own
        // starting point, and nothing may be left from the row before.
        GameLogicProbe::Reset();
        GameLogic::instance()->SetJewelTableLayer(board());
        GameOption option;
        for (GameItemType item : row.items) option.AddItem(item);
        GameLogic::instance()->SetGameOption(option);
        GameLogicProbe::SetState(row.state);
        GameLogicProbe::SetGauge(row.gauge);
        // Keeps the loop from reading past the end of points. A mismatch leaves this helper only,
        // so the rows after it are still played.
        ASSERT_EQ(row.taps.size(), row.points.size()) << row.name;
        for (size_t i = 0; i < row.taps.size(); ++i)
            EXPECT_EQ(tap(row.taps[i]), row.points[i])
                << row.name << " tap " << i + 1 << " at " << row.taps[i].ms;
        GameLogic* logic = GameLogic::instance();
        EXPECT_EQ(logic->score(true), static_cast<unsigned>(row.raw)) << row.name;
        if (row.combo >= 0) {
            EXPECT_EQ(logic->current_combo(), row.combo) << row.name;
        }
        if (row.gaugeAfter >= 0) {
            EXPECT_EQ(logic->gauge(), row.gaugeAfter) << row.name;
        }
        if (row.best >= 0) {
            EXPECT_EQ(logic->max_combo(), row.best) << row.name;
        }
    }
};

// Outside the two ending states a group scores 10 x size x size x a factor set by the combo: 1, 2,
// 2.5, 4, 5.5, 7 and 8.5 for combos 1 to 7, 15 in fever and 0.5 at combo 0. So 4 jewels at combo 2
// give 160 x 2 = 320, and 5 at combo 0 give 250 / 2 = 125.
TEST_F(ScoringTest, RecordedTapsScoreAsTheRulesSay) {
    // Row 1 traced: the pop at 6000 comes 3000 ms after the last one, too late for combo 3, so it
    // scores 250 as combo 1. The two misses then leave the combo at 1, and the last pop scores 180
    // as combo 2.
    const int run = GAME_STATE_RUNNING;
    // clang-format off
    const std::vector<ScoreRow> rows = {
        {"1: window, reset, two misses", {}, run, 0,
         {G(3, 1000), G(4, 3000), G(5, 6000), G(2, 6500), G(1, 6600), G(3, 7000)},
         {90, 320, 250, 0, 0, 180}, 840, 2, 10, -1},
        {"2: fever on at 8, off by a late pop", {}, run, 0,
         Cat({Taps(8, 3, 1000, 1000), {G(4, 9000), G(5, 10500), G(3, 11000)}}),
         Cat({kFirstEight, {2400, 125, 90}}), 6710, 1, 110, 9},
        {"3a: 2300 ms is inside combo 1's window", {}, run, 0, {G(3, 1000), G(3, 3300)}, {90, 180}, 270, 2, -1, -1},
        {"3b: 2400 ms is not", {}, run, 0, {G(3, 1000), G(3, 3400)}, {90, 90}, 180, 1, -1, -1},
        {"4: misses between pops", {}, run, 0,
         {G(3, 1000), G(1, 1500), G(3, 2000), G(3, 2500), G(2, 3000), G(3, 3500)},
         {90, 0, 180, 225, 0, 180}, 675, 2, -1, -1},
        {"5: four shields, then misses end fever", {kGameItemShield}, run, 0,
         Cat({Taps(8, 3, 1000, 1000), {G(2, 8500), G(3, 10300)}, Taps(5, 1, 10400, 100), {G(3, 11000)}}),
         Cat({kFirstEight, {0, 1350}, Times(0, 5), {90}}), 5535, 1, 40, -1},
        {"6: special, paint and boom pops", {}, run, 0,
         {G(3, 1000), S(9000), G(3, 10000), P(15000), G(4, 17100), B(30000), G(3, 31900)},
         {90, 12000, 225, 25000, 880, 15000, 765}, 53960, 7, 40, -1},
        {"7: a special pop starts fever", {}, run, 0, Cat({Taps(7, 3, 1000, 1000), {S(20000), G(3, 21000)}}),
         Cat({kFirstSeven, {12000, 1350}}), 16095, 9, -1, -1},
        {"8: fever item doubles the window before 8 s", {kGameItemFever}, run, 0,
         {G(3, 1000), G(3, 5000), G(3, 9000)}, {90, 180, 90}, 360, 1, -1, -1},
        {"9a: fever item, doubled window up to combo 14", {kGameItemFever}, run, 0,
         Cat({Taps(14, 3, 100, 100), {G(3, 3100), G(3, 4200)}}),
         Cat({kFirstSeven, Times(1350, 7), {1350, 45}}), 13590, 0, -1, 15},
        {"9b: no item", {}, run, 0, Cat({Taps(14, 3, 100, 100), {G(3, 3100), G(3, 4200)}}),
         Cat({kFirstSeven, Times(1350, 7), {45, 90}}), 12330, 1, -1, 14},
        {"10: hyper ending", {}, GAME_STATE_HYPER_ENDING, 50,
         Cat({{G(3, 60000), G(15, 60000), G(7, 60000)}, Taps(6, 3, 60000, 0), {S(60000)}}),
         Cat({Times(2940, 9), {12000}}), 38460, 10, 50, -1},
        {"11: last pops", {}, GAME_STATE_LAST_ZOLT, 70,
         {S(60000), S(60000), S(60000), S(60000), S(60000), S(60000), S(60000), S(60000), G(5, 60000)},
         Cat({Times(12000, 8), {3750}}), 99750, 9, 70, -1},
        {"12: combos of 50 and more use combo 49's window", {}, run, 0,
         Cat({Taps(50, 3, 100, 100), {G(3, 5500), G(3, 6100)}}),
         Cat({kFirstSeven, Times(1350, 43), {1350, 45}}), 62190, 0, -1, 51},
        {"13: groups above 15 score as 15", {}, run, 0,
         Cat({{G(20, 1000)}, Taps(7, 3, 1100, 100), {G(49, 2000)}}),
         {2250, 180, 225, 360, 495, 630, 765, 1350, 33750}, 40005, 9, -1, -1},
        {"14: the second miss from combo 0 sets combo 1", {}, run, 0, {G(1, 500), G(2, 600), G(3, 1000)},
         {0, 0, 180}, 180, 2, -1, -1},
    };
    // clang-format on
    for (const ScoreRow& row : rows) play(row);
}

TEST_F(ScoringTest, FeverRunPlaysItsSoundsAndShakesTheBoard) {
    for (const Tap& t : Taps(8, 3, 1000, 1000)) tap(t);
    std::vector<std::string> files;
    for (const auto& effect : takePlayedEffects()) files.push_back(effect.file);
    // Nine sounds for eight taps: the eighth pop plays the start of fever and its own fever sound.
    EXPECT_EQ(files,
              (std::vector<std::string>{
                  "sound_zolt/combo1.mp3", "sound_zolt/combo2.mp3", "sound_zolt/combo3.mp3",
                  "sound_zolt/combo4.mp3", "sound_zolt/combo5.mp3", "sound_zolt/combo6.mp3",
                  "sound_zolt/combo7.mp3", "sound_zolt/game_fever_start.mp3", "sound_zolt/combo_fever.mp3"}));
    EXPECT_EQ(board()->numberOfRunningActions(), 1u);  // the fever wave; no shake below combo 9

    tap(G(4, 9000));  // combo 9 shakes
    // No frame has run since the wave began, so it is still there and the shake is the second
    // action.
    EXPECT_EQ(board()->numberOfRunningActions(), 2u);
    tap(G(5, 10500));  // late: fever ends, the pop scores as combo 0
    files.clear();
    for (const auto& effect : takePlayedEffects()) files.push_back(effect.file);
    // Just the last two taps are heard, since taking the effects empties the list. The late pop
    // scores as combo 0 yet sounds like a first combo.
    EXPECT_EQ(files, (std::vector<std::string>{"sound_zolt/combo_fever.mp3", "sound_zolt/game_fever_end.mp3",
                                               "sound_zolt/combo1.mp3"}));
}

TEST_F(ScoringTest, FourteenthPopEarnsASpecialJewelAndCombo12Fights) {
    int fights = 0;
    // Taps at 100 to 1300 ms, close enough to keep one combo growing; the fourteenth at 1400
    // carries it on.
    for (const Tap& t : Taps(13, 3, 100, 100)) {
        tap(t);
        for (const auto& effect : takePlayedEffects())
            if (effect.file.find("effect_fighting") != std::string::npos) ++fights;
        // The count is kept over the whole run, so at combo 13 it must still be 1: the sound comes
        // on reaching 12 and is not repeated.
        EXPECT_EQ(fights, GameLogic::instance()->current_combo() >= 12 ? 1 : 0) << t.ms;
    }
    // Ten for a group pop: 13 pops make 130. The next one fills the gauge, which goes back to 0
    // and pays out a special jewel.
    EXPECT_EQ(GameLogic::instance()->gauge(), 130);
    tap(G(3, 1400));
    EXPECT_EQ(GameLogic::instance()->gauge(), 0);
    // None is waiting because the jewel has already been put on the board, where the count below
    // finds it.
    EXPECT_EQ(GameLogicProbe::PendingSpecials(), 0);
    int specials = 0;
    for (const std::string& row : rows())
        for (char c : row) specials += c == '0' + JEWEL_SPECIAL;
    EXPECT_EQ(specials, 1);
}

TEST_F(ScoringTest, LevelBonusOnRawScore) {
    GameLogicProbe::SetRawScore(4095);
    const struct {
        int level;  // -2: no game info
        // The bonus is a whole percentage of the raw score, rounded down: 3 % of 4095 is 122.85
        // and gives 122, 21 % is 859.95 and gives 859. Level 150 gets no more than level 99, and a
        // negative level or missing game info gets nothing.
        unsigned bonus;
    } cases[] = {{0, 0}, {7, 122}, {50, 859}, {99, 1310}, {150, 1310}, {-1, 0}, {-2, 0}};
    for (const auto& c : cases) {
        if (c.level == -2) {
            removeGameInfo();
        } else {
            setLevel(c.level);
        }
        EXPECT_EQ(GameLogic::instance()->bonus_score(), static_cast<int>(c.bonus)) << c.level;
        EXPECT_EQ(GameLogic::instance()->score(false), 4095 + c.bonus) << c.level;
        EXPECT_EQ(GameLogic::instance()->score(true), 4095u);
    }
}

TEST_F(ScoringTest, TutorialStepOneCountsPopsNotMisses) {
    Tutorial* tutorial = Tutorial::instance();
    tutorial->saveState(2, 1);
    tutorial->resetCount();
    for (const Tap& t : {G(3, 1000), G(4, 3000), G(5, 6000), G(2, 6500), G(1, 6600), G(3, 7000)}) tap(t);
    // Six taps, but the groups of 2 and 1 are misses, which leaves 4.
    EXPECT_EQ(tutorial->count(), 4);
    GameLogicProbe::Reset();
    GameLogic::instance()->SetJewelTableLayer(board());
    // The count lives in the tutorial and not in the logic, so it is cleared separately. The seven
    // taps that follow are all pops, the special, paint and boom jewels included.
    tutorial->resetCount();
    for (const Tap& t : {G(3, 1000), S(9000), G(3, 10000), P(15000), G(4, 17100), B(30000), G(3, 31900)})
        tap(t);
    EXPECT_EQ(tutorial->count(), 7);
    // The tutorial is shared by the whole process, so its step is put back for the tests that
    // follow.
    tutorial->saveState(0, 0);
    tutorial->resetCount();
}

}  // namespace
}  // namespace zolt::test
