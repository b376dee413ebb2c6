#pragma once
// Test fixture for the game: the engine harness with the game's seams set (the recording
// platform backend installed, no pending platform results or handlers).

#include "support/engine/EngineHarness.h"
#include "support/game/RecordingPlatformBackend.h"

namespace zolt::test {

class GameHarness : public EngineHarness {
protected:
    void SetUp() override;
    void TearDown() override;

    RecordingPlatformBackend& platform() { return platform_; }

private:
    RecordingPlatformBackend platform_;
};

}  // namespace zolt::test
