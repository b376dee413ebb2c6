/*
 * Rewinds the single GameLogic instance to the start of a game by assigning its fields directly,
 * so no game code runs and no scene is needed.
 */
#include "support/game/GameLogicProbe.h"

#include <algorithm>

namespace zolt::test {

void GameLogicProbe::Reset() {
    GameLogic* g = logic();
    // The pointers are only cleared and the layers not deleted. A board must therefore be bound
    // after this call, or the logic loses it again.
    g->game_layer_ = nullptr;
    g->jewel_table_layer_ = nullptr;
    g->game_option_.Reset();
    g->total_item_price_ = 0;
    g->game_time_ = 0;
    g->last_pop_time_ = 0;
    g->raw_score_ = 0;
    g->combo_ = 0;
    g->gauge_ = 0;
    g->shields_used_ = 0;
    g->hyper_clock_ = 0;
    g->hint_timer_start_ = 0;
    g->pending_specials_ = 0;
    g->miss_count_ = 0;
    g->clock_accumulator_ = 0;
    g->state_ = GAME_STATE_RUNNING;
    g->remembered_state_ = 0;
    g->pause_request_ = false;
    g->hint_shown_ = false;
    g->fever_ = false;
    std::fill(std::begin(g->jewel_value_), std::end(g->jewel_value_), 0);
    std::fill(std::begin(g->on_board_), std::end(g->on_board_), false);
    g->stars_.clear();
    g->max_combo_ = 0;
    g->boom_count_ = 0;
    g->paint_count_ = 0;
    // These arrays are shared by the whole process and sit outside the instance, so counts left by
    // one test would otherwise carry into the next.
    std::fill(std::begin(game_logic_shared::tried_count), std::end(game_logic_shared::tried_count), 0);
    std::fill(std::begin(game_logic_shared::generated_count), std::end(game_logic_shared::generated_count),
              0);
    std::fill(std::begin(game_logic_shared::rich_queue), std::end(game_logic_shared::rich_queue),
              game_logic_shared::Cell{});
}

}  // namespace zolt::test
