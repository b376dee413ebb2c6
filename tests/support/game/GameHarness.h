#pragma once
// Test fixture for the game: the engine harness with the game's seams set.

#include "support/engine/EngineHarness.h"

namespace zolt::test {

class GameHarness : public EngineHarness {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace zolt::test
