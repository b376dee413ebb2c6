// The audio engine on a real SDL output: a sound device if there is one, else SDL's dummy
// driver. The output's thread mixes while the main thread changes voices.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/engine/Mp3Fixture.h"
#include "engine/services/AudioEngine.h"

using engine::AudioEngine;
using zolt::test::framesFor;
using zolt::test::silentMp3;
using zolt::test::TempDir;

namespace {

// Polls `done` every millisecond for at most `limit`.
template <typename F>
bool waitFor(F done, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(AudioDevice, OutputPullsSoEffectsEndByThemselvesAndLoopsKeepPlaying) {
    TempDir dir;
    const std::string shortFx = dir.write("short.mp3", silentMp3(framesFor(0.05)));
    const std::string music = dir.write("music.mp3", silentMp3(framesFor(0.05)));
    AudioEngine::setDefaultOutput(AudioEngine::Output::Device);
    AudioEngine* audio = AudioEngine::getInstance();

    const unsigned once = audio->playEffect(shortFx.c_str());
    const unsigned looped = audio->playEffect(shortFx.c_str(), true);
    ASSERT_NE(once, 0u);
    ASSERT_EQ(audio->outputName().rfind("sdl:", 0), 0u) << audio->outputName();
    audio->playBackgroundMusic(music.c_str(), false);

    EXPECT_TRUE(waitFor([&] { return !audio->isEffectPlaying(once); }));
    EXPECT_TRUE(waitFor([&] { return !audio->isBackgroundMusicPlaying(); }));
    EXPECT_TRUE(audio->isEffectPlaying(looped));
    EXPECT_GT(audio->mixer().framesMixed(), 2205u);

    // Change voices from this thread while the output mixes.
    for (int i = 0; i < 200; ++i) {
        const unsigned id = audio->playEffect(shortFx.c_str(), i % 2 == 0);
        if (i % 3 == 0) audio->pauseEffect(id);
        if (i % 5 == 0) audio->stopEffect(id);
        if (i % 7 == 0) audio->playBackgroundMusic(music.c_str(), true);
        if (i % 11 == 0) audio->stopAllEffects();
    }
    audio->end();
    EXPECT_EQ(audio->outputName(), "");
    AudioEngine::destroyInstance();
}

}  // namespace
