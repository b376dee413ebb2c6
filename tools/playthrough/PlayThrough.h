#pragma once
// The desktop play-through: the driver the game library registers with the host's automation
// hook (zolt_host --autoplay[=skip] --output DIR). Screen by screen it does what a player does:
// it taps the button that moves on, the tutorial overlay's current button once its text shows,
// confirms popups, types the nickname and ticks the agreement, and plays the games with the
// largest-group player, until it is back at the ranking hub after a game of its own. Every wait
// is bounded; a screen that does not move on in time fails the run, naming the step and the
// screen, with a screenshot. Standard error's failure notices (a missing file, an assertion
// box, a texture rectangle outside its image) fail it too.
//
// Output in DIR: "NN-<scene>.png" for each screen once settled (and the game in fever),
// "game-record.jsonl" (the main game's record), "summary.txt" (also on standard output).

#include <memory>
#include <string>

#include "engine/host/HostDriver.h"

namespace playthrough {

class Driver;

// One play-through; the host's runs through Register, tests make their own.
class PlayThrough {
public:
    PlayThrough();
    ~PlayThrough();
    // The mode (see ParseMode) and the output folder, which must be writable. While started it
    // watches the engine log and takes the message boxes (written to standard error as before).
    bool Start(const std::string& argument, const std::string& output, std::string& error);
    // One step before a frame: looks at the running scene and queues what a player would do.
    engine::hostdriver::Status Frame(std::string& message);

private:
    std::unique_ptr<Driver> driver_;
};

// Registers the driver with the host; the library calls it once when it is loaded. Nothing runs
// until the host starts it.
void Register();

// The argument of --autoplay: "" plays the first-run tutorial, "skip" enters the developer
// nickname instead. False for any other.
bool ParseMode(const std::string& argument, bool& skip);

// Standard error lines that fail a play-through: the missing-file notice, the assertion box and
// the sprite's texture-rectangle warning.
bool IsFailureNotice(const std::string& line);

}  // namespace playthrough
