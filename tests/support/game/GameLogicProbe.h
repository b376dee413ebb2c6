#pragma once
// Test access to the game logic's state: the clock, state, combo and counters a test sets
// before a pop, and the process-wide chance counters and rich queue.

#include <vector>

#include "play/GameLogic.h"
#include "play/GameLogicShared.h"
#include "protocol_zolt/info.pb.h"

namespace zolt::test {

class GameLogicProbe {
public:
    // Every field of the logic back to a fresh game in state 3 at time 0, no views, no items,
    // no misses, chance counters zeroed.
    static void Reset();

    static void SetTime(int ms) { logic()->game_time_ = ms; }
    static void SetState(int state) { logic()->state_ = state; }
    static void SetCombo(int combo) { logic()->combo_ = combo; }
    static void SetLastPopTime(int ms) { logic()->last_pop_time_ = ms; }
    static void SetGauge(int gauge) { logic()->gauge_ = gauge; }
    static void SetFever(bool fever) { logic()->fever_ = fever; }
    static void SetRawScore(int score) { logic()->raw_score_ = score; }
    static void SetPendingSpecials(int n) { logic()->pending_specials_ = n; }
    static void SetMissCount(int n) { logic()->miss_count_ = n; }
    static void SetOnBoard(JewelType type, bool on) { logic()->on_board_[type] = on; }
    static void SetBoomCount(int n) { logic()->boom_count_ = n; }
    static void SetPaintCount(int n) { logic()->paint_count_ = n; }
    static void SetValue(int x, int y, int value) { logic()->jewel_value_[BoardIndex(x, y)] = value; }

    // The last game's result as the game end leaves it: rank, the best before the game, the
    // high score flag and copies of the overtaken entries (rank-up when any).
    static void SetResult(int rank, int lastScore, bool highScore,
                          const std::vector<bi::RankingInfo>& loosers) {
        GameLogic* g = logic();
        g->ClearLooserList();
        for (const bi::RankingInfo& e : loosers) {
            auto* copy = new bi::RankingInfo(e);
            g->looser_copies_.push_back(copy);
            g->looser_list_.push_back(copy);
        }
        g->is_rank_up_ = !loosers.empty();
        g->is_high_score_ = highScore;
        g->my_rank_ = rank;
        g->last_score_ = lastScore;
    }

    static int LastPopTime() { return logic()->last_pop_time_; }
    static int PendingSpecials() { return logic()->pending_specials_; }
    static int MissCount() { return logic()->miss_count_; }
    static int ShieldsUsed() { return logic()->shields_used_; }
    static int BoomCount() { return logic()->boom_count_; }
    static int PaintCount() { return logic()->paint_count_; }
    static int HintTimerStart() { return logic()->hint_timer_start_; }

    static int& Tried(JewelType type) { return game_logic_shared::tried_count[type]; }
    static int& Generated(JewelType type) { return game_logic_shared::generated_count[type]; }
    static game_logic_shared::Cell RichQueue(int i) { return game_logic_shared::rich_queue[i]; }

private:
    static GameLogic* logic() { return GameLogic::instance(); }
};

}  // namespace zolt::test
