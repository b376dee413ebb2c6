#pragma once
// Test fixture for the game: the engine harness with the game's seams set. The game's wall clock
// is the harness's manual clock (kStartTime at the start of each test) and its local time is that
// clock in UTC, so tests do not depend on the machine's time zone; the random source is seeded
// with 1; the recording platform backend answers the Java side's calls, with no pending platform
// results or handlers; the audio engine runs on its null output with every call recorded. The
// resource root is the empty per-test directory unless a test switches to the generated resource
// tree. The game's singletons are put back to their fresh-process state before and after each
// test, so tests pass in any order within one process.

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "engine/services/AudioEngine.h"
#include "support/engine/EngineHarness.h"
#include "support/game/RecordingPlatformBackend.h"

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
    // Gives the player model an account record with this uid (0 removes it).
    void setPlayerUid(int64_t uid);
    RecordingPlatformBackend& platform() { return platform_; }
    // Every client log file of the writable directory, concatenated.
    std::string clientLog() const;

    // Starts the game as a host does: the renderer's first initialisation with this frame size
    // (the application object, its launch and the loading scene), then one frame so that the
    // first scene runs. The application is destroyed and the GL view detached at the end of the
    // test; swapped scene create functions are restored.
    void startGame(int width = 640, int height = 960);

    // Audio calls since the start of the test or the last take, in order.
    const std::vector<engine::AudioCall>& audioCalls() const { return audioCalls_; }
    std::vector<engine::AudioCall> takeAudioCalls();
    // The effects started since the last take (0 ids included); takes all audio calls.
    struct PlayedEffect {
        std::string file;
        bool loop;
        unsigned id;
    };
    std::vector<PlayedEffect> takePlayedEffects();
    // Writes a short silent MP3 under the resource root.
    void writeSilentMp3(const std::string& name, int frames = 4);
    // Writes a white PNG of the size under the resource root.
    void writePng(const std::string& name, int width, int height);

    // --- driving the game as a player would -------------------------------------------------
    // Steps frames until `done` holds, checked before each frame; at most `maxFrames` frames and
    // 10 s of real time (replies from server threads need real time). Whether it came to hold.
    bool stepUntil(const std::function<bool()>& done, int maxFrames = 100000);
    // Runs between the frames of stepUntil: a yield here; fixtures with server threads pace the
    // frames to real time.
    virtual void betweenFrames();
    // Steps until the running scene is of the type (a SceneType).
    bool stepUntilScene(int sceneType);
    // Steps until the running scene shows a visible node with the image or the label text; the
    // first such node, or null.
    engine::Node* stepUntilImage(const std::string& image);
    engine::Node* stepUntilText(const std::string& text);
    // Taps the centre of the first visible node of the running scene with the image or text, then
    // steps one frame; false (nothing tapped) when there is none.
    bool tapImage(const std::string& image);
    bool tapText(const std::string& text);
    // Types the text into the field attached to the keyboard, then steps one frame.
    void typeText(const std::string& text);
    // Presses the back key, then steps one frame.
    void pressBack();

    // Puts the game's singletons (network front, player model, sound switches, update flags) back
    // to their state in a fresh process. SetUp and TearDown call it; the network must be stopped.
    static void ResetGameSingletons();

private:
    RecordingPlatformBackend platform_;
    std::vector<engine::AudioCall> audioCalls_;
};

}  // namespace zolt::test
