#pragma once
// The record of one game as JSON lines: a header (seed, level, items, miss counter, best score,
// tutorial or not), one line per pop request as the game logic reports it, the panda ending's
// points, and the end (result score, bonus, best combo, high score, rank up, rank).

#include <string>
#include <vector>

#include "play/GameLogic.h"

namespace autoplay {

class GameRecord {
public:
    // Starts hearing the game logic; the header from the logic and the player model as they
    // stand.
    void Start(unsigned seed);
    // Stops hearing; the end line from the logic's results.
    void Finish();

    const std::vector<std::string>& lines() const { return lines_; }
    const std::vector<GameLogic::PopRecord>& pops() const { return pops_; }
    std::string text() const;

private:
    std::vector<std::string> lines_;
    std::vector<GameLogic::PopRecord> pops_;
};

}  // namespace autoplay
