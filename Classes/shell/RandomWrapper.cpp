/*
 * Draws integers from one seeded generator, with a queue of scripted values taking precedence over
 * it. Seed empties that queue, so Script has to come after Seed.
 */
#include "shell/RandomWrapper.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

#include "foundation/TimeUtil.h"

namespace {

// The whole text must be a number: "42" seeds with 42, while an empty text, "42x" or an
// overflowing value falls back to the clock.
unsigned startSeed() {
    if (const char* text = std::getenv("ZOLT_SEED")) {
        char* end = nullptr;
        errno = 0;
        unsigned long value = std::strtoul(text, &end, 10);
        if (*text != '\0' && *end == '\0' && errno == 0) return static_cast<unsigned>(value);
    }
    return static_cast<unsigned>(scl::GetTime());
}

}  // namespace

RandomWrapper* RandomWrapper::instance() {
    static RandomWrapper random;
    return &random;
}

RandomWrapper::RandomWrapper() : distribution_(0, std::numeric_limits<int>::max()) {
    Seed(startSeed());
}

void RandomWrapper::Seed(unsigned seed) {
    generator_.seed(seed);
    // Drops anything the distribution may have kept from earlier draws, so that equal seeds give
    // equal sequences.
    distribution_.reset();
    scripted_.clear();
}

void RandomWrapper::Script(const std::vector<int>& values) {
    scripted_.insert(scripted_.end(), values.begin(), values.end());
}

std::vector<std::string> RandomWrapper::TakeScriptErrors() {
    std::vector<std::string> out;
    out.swap(scriptErrors_);
    return out;
}

// The range is passed with each draw and overrides the constructor's. A scripted 9 for the range
// 0..3 records an error and returns 0.
int RandomWrapper::Rand(unsigned a, unsigned b) {
    int low = static_cast<int>(a);
    int high = static_cast<int>(b);
    if (!scripted_.empty()) {
        int value = scripted_.front();
        scripted_.pop_front();
        if (value < low || value > high) {
            scriptErrors_.push_back("scripted " + std::to_string(value) + " outside " + std::to_string(low) +
                                    ".." + std::to_string(high));
            value = low;
        }
        return value;
    }
    return distribution_(generator_, std::uniform_int_distribution<int>::param_type(low, high));
}
