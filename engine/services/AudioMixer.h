#pragma once
// Mixes the background track and the effects into 44100 Hz stereo 16-bit output. The output
// callback calls mix() on its own thread; the audio engine changes voices on the main thread;
// both go through the mixer's lock.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/services/Mp3Decoder.h"

namespace engine {

using AudioPcm = std::shared_ptr<const std::vector<int16_t>>;

class AudioMixer {
public:
    // Background track: streamed; replaces the current one.
    void startMusic(std::unique_ptr<Mp3Stream> stream, bool loop);
    void stopMusic();
    void setMusicPaused(bool paused);
    // True until the track is stopped or, not looping, has played to its end.
    bool musicActive() const;
    // Ends the track as if it had played out (test seam).
    void finishMusic();

    void startEffect(unsigned id, AudioPcm pcm, bool loop);
    void stopEffect(unsigned id);
    void setEffectPaused(unsigned id, bool paused);
    void stopAllEffects();
    // True while the effect has not been stopped or played to its end.
    bool effectActive(unsigned id) const;
    void finishEffect(unsigned id);
    // Stops every effect playing these samples (unloading).
    void stopEffectsUsing(const AudioPcm& pcm);

    void setMusicVolume(float v);
    void setEffectsVolume(float v);

    // Writes `frames` stereo frames (2 × frames samples).
    void mix(int16_t* out, size_t frames);
    // Frames produced by mix() so far.
    uint64_t framesMixed() const;

private:
    struct Effect {
        AudioPcm pcm;
        size_t position = 0;  // in samples
        bool loop = false;
        bool paused = false;
    };
    mutable std::mutex mutex_;
    std::unique_ptr<Mp3Stream> music_;
    bool musicLoop_ = false;
    bool musicPaused_ = false;
    std::map<unsigned, Effect> effects_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    uint64_t framesMixed_ = 0;
    std::vector<int32_t> accum_;
    std::vector<int16_t> musicBuffer_;
};

}  // namespace engine
