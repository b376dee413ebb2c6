#pragma once
// An independent model of the scoring rules, fed only from a game record (the items, the level
// and the miss counter of the header, then each pop request's time, state, type and group
// value), never calling game code. After each pop it holds what the game's raw score, combo,
// fever and gauge must be.

#include <cstdint>
#include <string>

namespace zolt::test {

class ScoreModel {
public:
    ScoreModel(uint32_t option, int level, int misses);

    // One pop request as recorded; the model's raw score after it.
    int64_t Pop(int time, int state, int type, int value);
    // The panda ending's points.
    void Panda() { raw_ += 50000; }

    int64_t raw() const { return raw_; }
    int64_t result() const;  // raw plus the level bonus
    int combo() const { return combo_; }
    bool fever() const { return fever_; }
    int gauge() const { return gauge_; }
    std::string describe() const;

private:
    float Window(int combo, int time) const;
    void FeverOff();
    // A special or item pop: one more, fever at 8.
    void Increase();
    bool Item(int item) const { return (option_ >> item) & 1u; }

    uint32_t option_;
    int level_;
    int misses_;
    int64_t raw_ = 0;
    int combo_ = 0;
    int last_ = 0;
    bool fever_ = false;
    int gauge_ = 0;
    int shields_ = 0;
    bool time_up_ = false;
    bool hyper_ = false;
};

}  // namespace zolt::test
