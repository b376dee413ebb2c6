/*
 * Recomputes a game's score from its recorded pops. Each Pop first applies what time alone has
 * changed (the end of fever at time-up, the hyper start, a lapsed window), then scores the request
 * as a special, a group or a miss. Because combo, fever, gauge and the time of the last pop carry
 * over, pops must be fed in recorded order, without gaps.
 */
#include "support/game/ScoreModel.h"

#include <algorithm>

namespace zolt::test {

namespace {

// Items by bit: focus 1, timer 2, paint 3, boom 4, fever 5, hyper 6, shield 7, panda 8.
const int kFeverItem = 5;
const int kShieldItem = 7;

// Milliseconds allowed between pops, by combo. The values do not fall steadily: they rise again at
// 7, 15, 22, 28 and 35.
const float kWindow[50] = {2500, 2300, 2100, 1900, 1700, 1600, 1500, 1600, 1500, 1300, 1200, 1100, 1000,
                           900,  850,  1000, 900,  850,  820,  790,  760,  730,  850,  790,  730,  700,
                           670,  630,  700,  670,  640,  600,  570,  550,  530,  600,  570,  550,  530,
                           510,  500,  500,  500,  500,  500,  500,  500,  500,  500,  500};
const float kMultiplier[51] = {0.1f, 0.2f, 0.4f, 0.5f, 0.8f, 1.1f, 1.4f, 1.7f, 1.7f, 1.7f, 1.7f, 2.1f, 2.5f,
                               2.9f, 3.3f, 3.3f, 3.3f, 3.7f, 4.1f, 4.5f, 4.9f, 5.3f, 5.3f, 5.3f, 5.5f, 5.7f,
                               5.9f, 6.0f, 6.1f, 6.2f, 6.3f, 6.4f, 6.5f, 6.6f, 6.7f, 6.8f, 7.0f, 7.2f, 7.4f,
                               7.6f, 7.8f, 8.0f, 8.2f, 8.4f, 8.6f, 8.8f, 9.0f, 9.2f, 9.4f, 9.6f, 10.0f};
const int kBonus[100] = {0,  1,  1,  2,  2,  2,  3,  3,  4,  4,  5,  5,  6,  6,  7,  7,  8,  8,  9,  9,
                         10, 10, 11, 11, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15, 16, 16, 16, 17, 17,
                         17, 18, 18, 18, 19, 19, 19, 20, 20, 20, 21, 21, 21, 22, 22, 22, 23, 23, 23, 23,
                         24, 24, 24, 24, 25, 25, 25, 25, 26, 26, 26, 26, 27, 27, 27, 27, 27, 28, 28, 28,
                         28, 28, 29, 29, 29, 29, 29, 30, 30, 30, 30, 30, 31, 31, 31, 31, 31, 32, 32, 32};

int GroupPoints(int size) {
    // Four jewels give 50 * 16 = 800; from 15 on every group gives 11250, and below three gives 0.
    const int n = std::min(size, 15);
    return n < 3 ? 0 : 50 * n * n;
}

}  // namespace

ScoreModel::ScoreModel(uint32_t option, int level, int misses)
    : option_(option), level_(level), misses_(misses) {
    // The fever item starts the game in fever at combo 8.
    if (Item(kFeverItem)) {
        fever_ = true;
        combo_ = 8;
    }
}

float ScoreModel::Window(int combo, int time) const {
    float w = kWindow[std::clamp(combo, 0, 49)];
    // With the item the game opens at combo 8, so the first window is 2 * 1500 = 3000.
    if (Item(kFeverItem) && time <= 7999 && combo <= 14) w *= 2;
    return w;
}

void ScoreModel::FeverOff() {
    fever_ = false;
    combo_ = 0;
}

void ScoreModel::Increase() {
    ++combo_;
    // Tests for exactly 8, which works because the combo rises by one at a time.
    if (!fever_ && combo_ == 8) fever_ = true;
}

int64_t ScoreModel::Pop(int time, int state, int type, int value) {
    // Time-up ended fever before any pop of the last-pop phase; the hyper ending starts at
    // combo 0.
    if (state >= 8 && state <= 10 && !time_up_) {
        time_up_ = true;
        FeverOff();
    }
    if (state == 8 && !hyper_) {
        hyper_ = true;
        combo_ = 0;
    }
    // A running game's tick ends fever once the window has passed since the last pop.
    if (state >= 3 && state <= 5 && fever_ && static_cast<float>(time - last_) > Window(combo_, time))
        FeverOff();

    switch (type) {
        case 5:  // special
        case 7:  // paint
        case 8:  // boom
            raw_ += type == 5 ? 12000 : type == 7 ? 25000 : 15000;
            Increase();
            // The last pop is set ahead of now, which stretches the window: a paint at 10000 with
            // a window of 1500 keeps the combo until 11900.
            last_ = time + (type == 5 ? 500 : 400);
            return raw_;
        default:
            break;
    }
    if (value >= 3) {
        const bool valid =
            combo_ == 0 || state == 8 || static_cast<float>(time - last_) <= Window(combo_, time);
        if (valid) {
            ++combo_;
        } else {
            combo_ = 1;
            // FeverOff sets the combo to 0, so the 1 above stands only when there was no fever.
            if (fever_) FeverOff();
        }
        last_ = time;
        if (!fever_ && combo_ == 8) fever_ = true;
        // The hyper ending pays a fixed sum, whatever the group's size or the fever. Otherwise a
        // first group of three gives 450 * 0.2 = 90, and in fever 1350.
        if (state == 8)
            raw_ += 2940;
        else if (fever_)
            raw_ += 3 * GroupPoints(value);
        else
            raw_ += static_cast<int64_t>(static_cast<float>(GroupPoints(value)) *
                                         kMultiplier[std::clamp(combo_, 0, 50)]);
        if (state != 8 && state != 9) {
            gauge_ += 10;
            // The fourteenth group from an empty gauge fills it and wraps it to 0.
            if (gauge_ >= 140) gauge_ = 0;
        }
        return raw_;
    }
    // A shield takes the miss: combo, gauge and miss count stay, and the window is stretched by
    // 400. This happens at most four times a game.
    if (combo_ >= 8 && Item(kShieldItem) && shields_ < 4) {
        ++shields_;
        last_ = time + 400;
        return raw_;
    }
    ++misses_;
    gauge_ = std::max(0, gauge_ - 30);
    if (misses_ == 2) {
        combo_ = 1;
        if (fever_) FeverOff();
        misses_ = 0;
    }
    return raw_;
}

int64_t ScoreModel::result() const {
    // The division drops the fraction: raw 1050 at level 7 adds 3 percent, 31, for 1081.
    return raw_ + raw_ * kBonus[std::clamp(level_, 0, 99)] / 100;
}

std::string ScoreModel::describe() const {
    return "model raw " + std::to_string(raw_) + " combo " + std::to_string(combo_) + " fever " +
           std::to_string(fever_) + " gauge " + std::to_string(gauge_);
}

}  // namespace zolt::test
