#pragma once
// The tables of the result chain, shared with the dev game server so that both book the same
// credits: the experience at which each level levels up, the rewards of a game's score and the
// bonus gold of a level-up. No engine includes: the server links none of the game.

#include <algorithm>
#include <cstdint>

constexpr int kLevelCount = 100;
constexpr int kLastLevel = kLevelCount - 1;

// Experience at which level n levels up, and the amount a level-up takes off; levels 0..99.
inline constexpr int32_t kLevelExpTable[kLevelCount] = {
    0,     60,    200,   340,   510,   1100,  1150,  1300,  1450,  1700,  2000,  2300,  2500,  2600,  2700,
    2800,  2900,  3000,  3100,  3200,  3300,  3400,  3500,  3600,  3700,  3800,  3879,  4072,  4466,  4702,
    4940,  5019,  5478,  5751,  6024,  6845,  6938,  7313,  7688,  8063,  8438,  8460,  8820,  9180,  9540,
    10080, 11328, 11904, 12480, 13056, 13632, 15096, 16116, 17136, 18156, 19176, 21384, 22464, 23544, 24624,
    25704, 26784, 27864, 28944, 30024, 31104, 32184, 35112, 36252, 37392, 38532, 39672, 40812, 41952, 43092,
    44232, 45372, 46512, 50160, 51360, 52560, 53760, 54960, 56160, 63096, 64416, 65736, 67056, 68376, 69696,
    71016, 77268, 78678, 80088, 81498, 82908, 84318, 85728, 87138, 88548,
};

// A level as an index of the level tables: below 0 reads entry 0, above 99 entry 99.
constexpr int LevelIndex(int32_t level) {
    return std::clamp<int32_t>(level, 0, kLastLevel);
}

constexpr int32_t LevelExp(int32_t level) {
    return kLevelExpTable[LevelIndex(level)];
}

struct ScoreReward {
    int32_t bound;
    int32_t exp;
    int32_t juksoon;
};

// Row 0 is the zero row; the others in rising score bounds.
constexpr int kScoreRewardRows = 13;
inline constexpr ScoreReward kScoreRewardTable[kScoreRewardRows] = {
    {0, 0, 0},        {1000, 50, 3},    {5000, 62, 3},     {10000, 70, 3},   {30000, 80, 3},
    {50000, 100, 4},  {100000, 130, 4}, {150000, 140, 5},  {200000, 170, 5}, {300000, 185, 6},
    {450000, 195, 6}, {700000, 200, 7}, {1000000, 200, 7},
};

// The first row whose bound is at least the score; above the last bound the last row's.
constexpr uint32_t RewardExp(uint32_t score) {
    for (int row = 1; row < kScoreRewardRows; ++row)
        if (static_cast<uint32_t>(kScoreRewardTable[row].bound) >= score) return kScoreRewardTable[row].exp;
    return kScoreRewardTable[kScoreRewardRows - 1].exp;
}

// 0 for a score of 0; else the first row whose bound is above the score; from the last bound up
// nothing.
constexpr uint32_t RewardJuksoon(uint32_t score) {
    if (score == static_cast<uint32_t>(kScoreRewardTable[0].bound)) return kScoreRewardTable[0].juksoon;
    for (int row = 1; row < kScoreRewardRows; ++row)
        if (static_cast<uint32_t>(kScoreRewardTable[row].bound) > score)
            return kScoreRewardTable[row].juksoon;
    return 0;
}

// The payment channel whose builds give more bonus gold.
constexpr int kChannelDangle = 3;
// Gold a level-up gives in a build for the channel.
constexpr int32_t LevelUpBonusGold(int channel) {
    return channel == kChannelDangle ? 10 : 1;
}
// Hearts at or below this count are raised to the full count by a level-up.
constexpr int32_t kLevelUpHeartLimit = 4;
constexpr int32_t kLevelUpHearts = 5;

// Whether experience at the level makes a level-up: never from level 99 on, so a local level-up
// never goes past the tables.
constexpr bool ReachesLevelUp(int32_t level, int32_t exp) {
    return level < kLastLevel && exp >= LevelExp(level);
}
