#pragma once
// The game's one random source: a minimal-standard linear congruential generator (multiplier
// 16807, increment 0, modulus 2^31 - 1) behind a uniform integer distribution. Main thread only.
//
// Test seams: Seed makes a game repeatable; Script queues the values the next draws return, each
// checked against the range its draw asks for.

#include <deque>
#include <random>
#include <string>
#include <vector>

class RandomWrapper {
public:
    typedef std::minstd_rand0 Generator;

    // Created on first use and seeded with ZOLT_SEED when that is set to a number, else with the
    // current time in seconds. Lives until the process ends.
    static RandomWrapper* instance();

    // Uniform in a..b, both included (a <= b is the caller's duty).
    int Rand(unsigned a, unsigned b);

    // ---- Test seams.
    // Restarts the generator from the seed and drops scripted values.
    void Seed(unsigned seed);
    // The next draws return these values in order, before the generator is asked again.
    void Script(const std::vector<int>& values);
    size_t ScriptedLeft() const { return scripted_.size(); }
    // Scripted values that fell outside the range their draw asked for (a test fault); such a
    // value is replaced by the range's lower end. Taking them clears the list.
    std::vector<std::string> TakeScriptErrors();
    Generator& generator() { return generator_; }

private:
    RandomWrapper();
    Generator generator_;
    std::uniform_int_distribution<int> distribution_;
    std::deque<int> scripted_;
    std::vector<std::string> scriptErrors_;
};

// Uniform in a..b - 1 (b greater than a is the caller's duty).
inline unsigned Rand(unsigned a, unsigned b) {
    return static_cast<unsigned>(RandomWrapper::instance()->Rand(a, b - 1));
}
// Uniform in 0..n - 1 (n at least 1 is the caller's duty).
inline unsigned Rand(unsigned n) {
    return Rand(0u, n);
}
inline unsigned Rand100() {
    return Rand(100u);
}
