#pragma once
// The whole-game fixture: the request pipeline against the fake game server, the generated
// resources, the tutorial done, sound on, and a player (uid 1001, level 7, hearts, money, best
// score and both ranking lists as a test gives them). It starts games by their items, price and
// seed, steps them frame by frame with bounds, taps cells and buttons by image, and
// keeps the game record and a per-frame trace (state, time, raw, combo, fever, gauge) that
// failing tests print.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "autoplay/GameRecord.h"
#include "autoplay/LargestGroupPlayer.h"
#include "support/game/NetHarness.h"

class GameLayer;
class GameLogic;
namespace bi {
class RankingInfoList;
}

namespace zolt::test {

class PlayHarness : public NetHarness {
protected:
    static constexpr int64_t kUid = 1001;
    static constexpr float kFrame64 = 1.0f / 64;

    struct Row {
        int64_t uid;
        const char* name;
        int score;
    };
    struct Player {
        int level = 7;
        int hearts = 5;
        int money = 1000;
        int best = 0;
        bool lists = true;  // false: no ranking lists at all
        std::vector<Row> friends;
        std::vector<Row> weekly;
    };

    void SetUp() override;
    void TearDown() override;

    // The player model as a test needs it; the lists are set as they stand.
    void setPlayer(const Player& player);
    static bi::RankingInfoList* MakeList(const std::vector<Row>& rows);

    // Items, price and seed, then the game scene, stepped (dt) until it runs.
    void startPlay(uint32_t option, unsigned seed = 1, float dt = kFrame64, uint32_t price = 0);
    GameLogic* logic() const;
    GameLayer* gameLayer() const;

    // One frame of dt, traced.
    void frame(float dt = kFrame64);
    // Frames until done() holds, at most maxFrames; true when it held.
    bool stepUntilFrames(const std::function<bool()>& done, int maxFrames, float dt = kFrame64);
    bool stepToState(int state, int maxFrames, float dt = kFrame64);
    // Frames until the game time reaches ms, at most maxFrames.
    bool stepToTime(int ms, int maxFrames, float dt = kFrame64);
    // A tap on the board's cell (x, y) at (50 + 90x, 192 + 90y), delivered in the next frame.
    void tapCell(int x, int y);
    // Taps the first shown button made from the image, then steps one frame; false when none.
    bool press(const char* image);

    // Who taps in each frame of play(): the cell, or none.
    using Tapper = std::function<std::optional<autoplay::Cell>(int frameIndex)>;
    // A tapper for the largest-group player.
    Tapper largestGroup();
    // A tapper from a script of game times (ms) to cells, each tapped once its time is reached.
    Tapper scripted(std::vector<std::pair<int, autoplay::Cell>> taps);

    // Steps the running game with the tapper until state 11 or the scene leaves, bounded;
    // the frame index of each state's first frame after the game ran (counted from the frame
    // whose update first saw state 3) is kept in stateFrames.
    bool playToEnd(const Tapper& tapper, float dt = kFrame64, int maxFrames = 20000);
    int stateFrame(int state) const;

    std::string trace() const;
    // Waits (bounded) until the fake server has received this many requests of the command, so
    // none is left queued for the next test.
    bool awaitRequests(uint16_t command, size_t count);
    // The frame index of every recorded pop request, in order.
    const std::vector<int>& popFrames() const { return popFrames_; }

    autoplay::GameRecord record;
    std::vector<std::string> trace_;
    std::vector<std::pair<int, int>> stateFrames_;  // (state, frame)
    std::vector<int> popFrames_;
    int runningFrame_ = -1;
    autoplay::LargestGroupPlayer player_;
};

}  // namespace zolt::test
