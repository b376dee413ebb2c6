// Audio engine state, decoding and mixing, on the null output (nothing is pulled unless a test
// pulls the mixer itself).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/engine/Mp3Fixture.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/Mp3Decoder.h"

using engine::AudioCall;
using engine::AudioEngine;
using zolt::test::Mp3Kind;
using zolt::test::silentMp3;
using zolt::test::TempDir;

namespace {

// The fixture starts each test with a fresh engine on the null output, so voices advance only when
// pull() runs the mixer. It also keeps every recorded call and supplies a short effect, a longer
// track and a file that is no MP3.
class Audio : public ::testing::Test {
protected:
    void SetUp() override {
        // The output is chosen before the old instance is destroyed and a new one is made, so that
        // the new engine picks it up.
        AudioEngine::setDefaultOutput(AudioEngine::Output::Null);
        AudioEngine::destroyInstance();
        audio = AudioEngine::getInstance();
        // The callback stores into this fixture, so the engine must not outlive it; TearDown
        // destroys the instance for that reason too.
        audio->setRecorder([this](const AudioCall& c) { calls.push_back(c); });
        effect = dir.write("click.mp3", silentMp3(4));
        music = dir.write("lobby.mp3", silentMp3(40));
        corrupt = dir.write("broken.mp3", std::string(4000, 'x'));
    }
    void TearDown() override { AudioEngine::destroyInstance(); }

    // Pulls `frames` frames through the mixer, as an output would.
    std::vector<int16_t> pull(size_t frames) {
        // Samples are interleaved, so one frame takes kAudioChannels entries, while the mixer is
        // given the length in frames.
        std::vector<int16_t> out(frames * engine::kAudioChannels);
        audio->mixer().mix(out.data(), frames);
        return out;
    }

    TempDir dir;
    AudioEngine* audio = nullptr;
    std::vector<AudioCall> calls;
    std::string effect, music, corrupt;
};

TEST_F(Audio, EffectIdsCountFromOneAndUnplayableFilesGiveZeroWithAWarning) {
    EXPECT_EQ(audio->playEffect(effect.c_str()), 1u);
    EXPECT_EQ(audio->playEffect(effect.c_str(), true), 2u);
    struct Case {
        std::string file;
        const char* warning;
    } bad[] = {{dir.path("missing.mp3"), "cannot load effect"},
               {corrupt, "cannot load effect"},
               {"", "cannot load effect"}};
    // The capture starts afresh for each file, so every one of them has to print its own warning.
    for (const auto& c : bad) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(audio->playEffect(c.file.c_str()), 0u) << c.file;
        EXPECT_NE(::testing::internal::GetCapturedStderr().find(c.warning), std::string::npos);
    }
    // A null path is tolerated and gives 0 like the files above.
    EXPECT_EQ(audio->playEffect(nullptr), 0u);
    // A failure uses no id.
    EXPECT_EQ(audio->playEffect(effect.c_str()), 3u);
    EXPECT_EQ(audio->outputName(), "null");
}

TEST_F(Audio, EffectsPauseResumeStopAndUnknownIdsAreIgnored) {
    // Looping, though nothing pulls the mixer in this test: effects can end only through the calls
    // made here.
    const unsigned a = audio->playEffect(effect.c_str(), true);
    const unsigned b = audio->playEffect(effect.c_str(), true);
    audio->pauseEffect(a);
    EXPECT_TRUE(audio->isEffectPlaying(a));  // paused, not ended
    audio->stopEffect(b);
    EXPECT_FALSE(audio->isEffectPlaying(b));
    audio->stopEffect(b);    // finished id: ignored
    audio->pauseEffect(99);  // unknown ids: ignored
    audio->resumeEffect(99);
    audio->resumeEffect(a);
    EXPECT_TRUE(audio->isEffectPlaying(a));
    const unsigned c = audio->playEffect(effect.c_str());
    // Ends the effect as if it had played out, which cannot happen by itself while nothing is
    // pulled.
    audio->finishEffect(c);
    EXPECT_FALSE(audio->isEffectPlaying(c));
    audio->stopAllEffects();
    EXPECT_FALSE(audio->isEffectPlaying(a));
    // Unloading stops the effects that use the file; playing it again decodes it afresh.
    const unsigned d = audio->playEffect(effect.c_str(), true);
    audio->unloadEffect(effect.c_str());
    EXPECT_FALSE(audio->isEffectPlaying(d));
    // Ids go on counting after an unload, so an old id never comes to mean a new effect.
    EXPECT_EQ(audio->playEffect(effect.c_str()), d + 1);
}

TEST_F(Audio, PausedMusicCountsAsPlayingUntilStoppedFinishedOrEnded) {
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->playBackgroundMusic(music.c_str(), true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    // Paused music still counts as playing. Code that wants to know whether sound is audible
    // cannot rely on this call alone.
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();  // nothing to resume
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    audio->playBackgroundMusic(music.c_str(), false);
    audio->pauseBackgroundMusic();
    // Finishing works on a paused track too, and the paused state does not keep it counted as
    // playing.
    audio->finishBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    // A broken file stops the old track and plays nothing.
    audio->playBackgroundMusic(music.c_str(), true);
    ::testing::internal::CaptureStderr();
    audio->playBackgroundMusic(corrupt.c_str(), true);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("cannot play music"), std::string::npos);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    audio->playBackgroundMusic(music.c_str(), true);
    // end() is final for this instance: later calls do not reopen the output. Music stays silent,
    // effects give 0 and the output name is empty.
    audio->end();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->playBackgroundMusic(music.c_str(), true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->playEffect(effect.c_str()), 0u);
    EXPECT_EQ(audio->outputName(), "");
}

TEST_F(Audio, EveryPreloadedTrackStartsWithoutReadingItsFile) {
    const std::string tracks[] = {dir.write("game.mp3", silentMp3(8)), dir.write("pre.mp3", silentMp3(8)),
                                  dir.write("loading.mp3", silentMp3(8))};
    for (const auto& t : tracks) audio->preloadBackgroundMusic(t.c_str());
    const std::string missing = dir.path("missing.mp3");
    ::testing::internal::CaptureStderr();
    audio->preloadBackgroundMusic(missing.c_str());
    const std::string warnings = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(warnings.find("cannot preload music"), std::string::npos);
    // The first and the last match are at the same place, so there is exactly one warning: the
    // missing file gave it and the three good tracks gave none.
    EXPECT_EQ(warnings.find("cannot preload music"), warnings.rfind("cannot preload music"));
    // With the files gone, the tracks can start only from what preloading kept in memory.
    for (const auto& t : tracks) std::filesystem::remove(t);
    for (const auto& t : tracks) {
        audio->playBackgroundMusic(t.c_str(), true);
        EXPECT_TRUE(audio->isBackgroundMusicPlaying()) << t;
    }
    // Only preloaded tracks are kept: one played from its file is read afresh each time.
    audio->playBackgroundMusic(music.c_str(), true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    std::filesystem::remove(music);
    ::testing::internal::CaptureStderr();
    // The same track played a moment ago, but that did not store it. With its file removed the
    // second start fails, and the running track is stopped as well.
    audio->playBackgroundMusic(music.c_str(), true);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("cannot play music"), std::string::npos);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // Releasing with the stop forgets the track started last, and only that one.
    audio->playBackgroundMusic(tracks[0].c_str(), true);
    // The argument true also drops the data of tracks[0], the track started last. Its file is
    // already deleted, so the next attempt to play it has nothing left to use.
    audio->stopBackgroundMusic(true);
    ::testing::internal::CaptureStderr();
    // The warning is captured only to keep it out of the test output; the check is that no music
    // plays.
    audio->playBackgroundMusic(tracks[0].c_str(), true);
    ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->playBackgroundMusic(tracks[1].c_str(), true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
}

TEST_F(Audio, MusicEndsByItselfOnlyWhenPulledAndNotLooping) {
    audio->playBackgroundMusic(music.c_str(), false);
    // 40 MP3 frames of 1152 samples each, 46080 sample frames or a little over one second at 44100
    // Hz.
    const size_t length = 40 * 1152;
    pull(length - 100);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    // The first pull stops 100 frames short of the end and this one goes 100 past it, so the track
    // must end within these 200.
    pull(200);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    audio->playBackgroundMusic(music.c_str(), true);
    // Two full rounds and 500 frames of the third, so the loop has restarted twice.
    pull(length * 2 + 500);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    // Paused music does not advance.
    audio->playBackgroundMusic(music.c_str(), false);
    audio->pauseBackgroundMusic();
    // Twice the track's length would end a running track that does not loop. The pause has to hold
    // its position.
    pull(length * 2);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
}

TEST_F(Audio, EveryCallIsRecordedWithItsArgumentsAndResult) {
    audio->preloadEffect(effect.c_str());
    audio->playEffect(effect.c_str(), true);
    audio->playEffect(corrupt.c_str());
    // Out of range on purpose: the record keeps the 1.5 that was passed, while the getter after it
    // reports the limited value 1.
    audio->setEffectsVolume(1.5f);
    audio->getEffectsVolume();
    audio->playBackgroundMusic(music.c_str(), true);
    audio->pauseBackgroundMusic();
    audio->isBackgroundMusicPlaying();
    audio->stopEffect(1);
    audio->end();
    // Arguments are recorded as text and in order, with defaults filled in, such as "false" for
    // the omitted loop flag. Calls that return nothing have an empty result, and a failed
    // playEffect is recorded with its 0.
    const std::vector<AudioCall> expected = {
        {"preloadEffect", {effect}, ""},
        {"playEffect", {effect, "true"}, "1"},
        {"playEffect", {corrupt, "false"}, "0"},
        {"setEffectsVolume", {"1.5"}, ""},
        {"getEffectsVolume", {}, "1"},
        {"playBackgroundMusic", {music, "true"}, ""},
        {"pauseBackgroundMusic", {}, ""},
        {"isBackgroundMusicPlaying", {}, "true"},
        {"stopEffect", {"1"}, ""},
        {"end", {}, ""},
    };
    // Must stop the test on a mismatch, because the loop indexes both lists by the expected
    // length.
    ASSERT_EQ(calls.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(calls[i].op, expected[i].op) << i;
        EXPECT_EQ(calls[i].args, expected[i].args) << i;
        EXPECT_EQ(calls[i].result, expected[i].result) << i;
    }
}

TEST(Mp3Decode, EveryLayoutBecomes44100HzStereo) {
    struct Case {
        Mp3Kind kind;
        int frames;
        // Ten 1152-sample frames give exactly 11520. At 22050 Hz ten frames of 576 give 5760,
        // doubled to 11520 by resampling; one frame of 1152 either way is allowed there.
        size_t minFrames, maxFrames;  // decoded stereo frames
    } cases[] = {
        {Mp3Kind::Stereo44100, 10, 11520, 11520},
        {Mp3Kind::Mono44100, 10, 11520, 11520},
        {Mp3Kind::Mono22050, 10, 11520 - 1152, 11520 + 1152},  // 576-sample frames, resampled
    };
    for (const auto& c : cases) {
        std::vector<int16_t> pcm;
        std::string error;
        ASSERT_TRUE(engine::decodeMp3(silentMp3(c.frames, c.kind), pcm, error)) << error;
        // Two samples per frame, since mono input comes out as stereo too.
        const size_t frames = pcm.size() / 2;
        EXPECT_GE(frames, c.minFrames);
        EXPECT_LE(frames, c.maxFrames);
    }
    std::vector<int16_t> pcm;
    std::string error;
    EXPECT_FALSE(engine::decodeMp3({}, pcm, error));
    // Bytes of 0x41 contain no frame header, which would begin with 0xFF, so there is plenty of
    // data but nothing to decode.
    EXPECT_FALSE(engine::decodeMp3(std::vector<uint8_t>(3000, 0x41), pcm, error));
    EXPECT_FALSE(error.empty());
    // Truncated inside the first frame: no audio.
    auto cut = silentMp3(1);
    cut.resize(100);
    EXPECT_FALSE(engine::decodeMp3(cut, pcm, error));
}

TEST(AudioMixerTest, SumsVoicesWithVolumeClipsAndEndsEffectsAtTheirLength) {
    engine::AudioMixer mixer;
    // Voices share the samples through the pointer: this one buffer later plays as effects 1, 3
    // and 4, each with its own position.
    auto loud = std::make_shared<const std::vector<int16_t>>(8, int16_t{20000});  // 4 frames
    auto quiet = std::make_shared<const std::vector<int16_t>>(4, int16_t{1000});  // 2 frames
    mixer.startEffect(1, loud, false);
    mixer.startEffect(2, quiet, true);
    int16_t out[12];
    // Six frames are two more than the loud effect has, and three rounds of the quiet one.
    mixer.mix(out, 6);
    // Frames 0-3: 20000 + 1000 = 21000; frames 4-5: the looping one alone.
    EXPECT_EQ(out[0], 21000);
    EXPECT_EQ(out[7], 21000);
    // With two samples per frame, out[7] is the last sample of frame 3 and out[8] the first of
    // frame 4.
    EXPECT_EQ(out[8], 1000);
    EXPECT_FALSE(mixer.effectActive(1));  // played out
    EXPECT_TRUE(mixer.effectActive(2));   // loops

    mixer.startEffect(3, loud, false);
    mixer.startEffect(4, loud, false);
    mixer.setEffectsVolume(1.0f);
    mixer.mix(out, 1);
    // 20000 + 20000 + 1000 is 41000, more than 16 bits hold. The sum is limited to 32767 instead
    // of wrapping to a negative value.
    EXPECT_EQ(out[0], 32767);  // clipped
    mixer.setEffectsVolume(0.5f);
    mixer.setEffectPaused(3, true);
    mixer.setEffectPaused(4, true);
    mixer.mix(out, 1);
    EXPECT_EQ(out[0], 500);  // the paused ones are silent; volume halves
    // A negative volume is treated as 0; applied as it is, it would give -3000 here.
    mixer.setEffectsVolume(-3.0f);
    mixer.mix(out, 1);
    EXPECT_EQ(out[0], 0);
    EXPECT_TRUE(mixer.effectActive(3));  // paused effects keep their place
    // 6 + 1 + 1 + 1 frames. Frames mixed at zero volume or with paused voices count as well.
    EXPECT_EQ(mixer.framesMixed(), 9u);
}

}  // namespace
