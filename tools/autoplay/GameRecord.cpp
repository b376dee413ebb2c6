/*
 * Samples the game's singletons at the start and the end of a game and listens to the logic in
 * between, turning each into a line of text. Start empties both stores, writes the header and
 * installs an observer; Finish removes it and adds the closing line. The observer captures this,
 * so the object must stay alive and in place between the two calls.
 */
#include "autoplay/GameRecord.h"

#include <string>

#include "shell/Tutorial.h"
#include "shell/UserInfo.h"

namespace autoplay {

namespace {

// The name goes out unescaped, so it must hold no quotes or backslashes.
std::string Field(const char* name, long long value) {
    return std::string("\"") + name + "\":" + std::to_string(value);
}

std::string Flag(const char* name, bool value) {
    return std::string("\"") + name + "\":" + (value ? "true" : "false");
}

}  // namespace

void GameRecord::Start(unsigned seed) {
    lines_.clear();
    pops_.clear();
    GameLogic* logic = GameLogic::instance();
    UserInfo* user = UserInfo::instance();
    const bi::GameInfo* info = user->game_info();
    // The header is stored before the observer is installed, which keeps it ahead of the pop
    // lines. Without game info the level is written as 0.
    lines_.push_back("{\"header\":{" + Field("seed", seed) + "," + Field("level", info ? info->level() : 0) +
                     "," + Field("option", logic->game_option().GetOption()) + "," +
                     Field("misses", logic->miss_count()) + "," + Field("best", user->game_score()) + "," +
                     Flag("tutorial", Tutorial::instance()->state()) + "}}");
    logic->SetPopObserver([this](const GameLogic::PopRecord& r) {
        // Stored before the branch, so pops_ holds the panda records as well as the ordinary pops.
        pops_.push_back(r);
        if (r.panda) {
            lines_.push_back("{\"panda\":{" + Field("time", r.time) + "," + Field("raw", r.raw) + "}}");
            return;
        }
        lines_.push_back("{\"pop\":{" + Field("time", r.time) + "," + Field("state", r.state) + "," +
                         Field("x", r.x) + "," + Field("y", r.y) + "," + Field("type", r.type) + "," +
                         Field("value", r.value) + "," + Field("raw", r.raw) + "," + Field("combo", r.combo) +
                         "," + Flag("fever", r.fever) + "," + Field("gauge", r.gauge) + "}}");
    });
}

void GameRecord::Finish() {
    GameLogic* logic = GameLogic::instance();
    logic->SetPopObserver(nullptr);
    lines_.push_back("{\"end\":{" + Field("score", logic->score(false)) + "," +
                     Field("bonus", logic->bonus_score()) + "," + Field("max_combo", logic->max_combo()) +
                     "," + Flag("high_score", logic->is_high_score()) + "," +
                     Flag("rank_up", logic->is_rank_up()) + "," + Field("rank", logic->my_rank()) + "}}");
}

std::string GameRecord::text() const {
    std::string out;
    for (const std::string& line : lines_) out += line + "\n";
    return out;
}

}  // namespace autoplay
