#pragma once
// Test fixture for the game: the engine harness with the game's seams set. The game's wall clock
// is the harness's manual clock (kStartTime at the start of each test) and its local time is that
// clock in UTC, so tests do not depend on the machine's time zone; the random source is seeded
// with 1. The resource root is the empty per-test directory unless a test switches to the
// generated resource tree.

#include <ctime>
#include <string>

#include "support/engine/EngineHarness.h"

namespace zolt::test {

class GameHarness : public EngineHarness {
public:
    // 2013-05-16 12:00:00 UTC.
    static constexpr std::time_t kStartTime = 1368705600;

    // The generated resource tree of this build, and whether it exists.
    static std::string generatedResourceDir();
    static bool hasGeneratedResources();

protected:
    void SetUp() override;
    void TearDown() override;

    // Points the resource root at the generated tree; false (root unchanged) when the tree was not
    // built. Tests that need it call GTEST_SKIP on false.
    bool useGeneratedResources();
    // Sets the game's wall clock (seconds since the epoch), keeping the frame clock.
    void setWallTime(std::time_t t) { clock().setWallTime(static_cast<double>(t)); }
};

}  // namespace zolt::test
