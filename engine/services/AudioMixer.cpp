/*
 * Sums one streamed music track and a set of effects, keyed by id, into clamped 16-bit samples.
 * Starting, stopping and pausing only edit the voice state under mutex_; mix() takes the same
 * lock, advances each unpaused voice by the frames asked for and drops the ones that have ended.
 * The active queries can therefore turn false from inside mix(), with no separate notification.
 */
#include "engine/services/AudioMixer.h"

#include <algorithm>
#include <string>

namespace engine {
namespace {

// Written as a negated comparison so that NaN also becomes 0; 1.5 becomes 1 and 0.3 stays.
float clampVolume(float v) {
    return !(v > 0.0f) ? 0.0f : (v > 1.0f ? 1.0f : v);
}

}  // namespace

void AudioMixer::startMusic(std::unique_ptr<Mp3Stream> stream, bool loop) {
    // Declared before the lock, so it is destroyed after the unlock: mix() does not wait while the
    // old stream is torn down.
    std::unique_ptr<Mp3Stream> old;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        old = std::move(music_);
        music_ = std::move(stream);
        musicLoop_ = loop;
        musicPaused_ = false;
    }
}

void AudioMixer::stopMusic() {
    std::unique_ptr<Mp3Stream> old;
    std::lock_guard<std::mutex> lock(mutex_);
    old = std::move(music_);
}

void AudioMixer::finishMusic() {
    stopMusic();
}

void AudioMixer::setMusicPaused(bool paused) {
    std::lock_guard<std::mutex> lock(mutex_);
    musicPaused_ = paused;
}

bool AudioMixer::musicActive() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return music_ != nullptr;
}

void AudioMixer::startEffect(unsigned id, AudioPcm pcm, bool loop) {
    std::lock_guard<std::mutex> lock(mutex_);
    Effect e;
    e.pcm = std::move(pcm);
    e.loop = loop;
    effects_[id] = std::move(e);
}

void AudioMixer::stopEffect(unsigned id) {
    std::lock_guard<std::mutex> lock(mutex_);
    effects_.erase(id);
}

void AudioMixer::finishEffect(unsigned id) {
    stopEffect(id);
}

void AudioMixer::setEffectPaused(unsigned id, bool paused) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = effects_.find(id);
    if (it != effects_.end()) it->second.paused = paused;
}

void AudioMixer::stopAllEffects() {
    std::lock_guard<std::mutex> lock(mutex_);
    effects_.clear();
}

bool AudioMixer::effectActive(unsigned id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return effects_.count(id) != 0;
}

void AudioMixer::stopEffectsUsing(const AudioPcm& pcm) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = effects_.begin(); it != effects_.end();) {
        // Compares the shared pointers, not the samples: an equal buffer held elsewhere keeps
        // playing.
        it = it->second.pcm == pcm ? effects_.erase(it) : std::next(it);
    }
}

void AudioMixer::setMusicVolume(float v) {
    std::lock_guard<std::mutex> lock(mutex_);
    musicVolume_ = clampVolume(v);
}

void AudioMixer::setEffectsVolume(float v) {
    std::lock_guard<std::mutex> lock(mutex_);
    effectsVolume_ = clampVolume(v);
}

uint64_t AudioMixer::framesMixed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return framesMixed_;
}

void AudioMixer::mix(int16_t* out, size_t frames) {
    std::lock_guard<std::mutex> lock(mutex_);
    const size_t samples = frames * kAudioChannels;
    accum_.assign(samples, 0);

    if (music_ && !musicPaused_) {
        musicBuffer_.resize(samples);
        size_t filled = 0;
        // A looping track restarts at its end; two restarts without any audio stop it.
        int emptyRestarts = 0;
        while (filled < frames && music_) {
            const size_t got = music_->read(musicBuffer_.data() + filled * kAudioChannels, frames - filled);
            filled += got;
            if (got > 0) emptyRestarts = 0;
            if (filled < frames) {
                std::string error;
                // A read that ends a looping track raises the count to 1 and reopens it; if the
                // next read yields nothing, the count reaches 2 and the track goes.
                if (!musicLoop_ || ++emptyRestarts > 1 || !music_->open(error)) music_.reset();
            }
        }
        const float v = musicVolume_;
        // Only the filled part is added, since the rest of the reused buffer may hold old samples.
        for (size_t i = 0; i < filled * kAudioChannels; ++i) {
            accum_[i] += static_cast<int32_t>(musicBuffer_[i] * v);
        }
    }

    const float v = effectsVolume_;
    for (auto it = effects_.begin(); it != effects_.end();) {
        Effect& e = it->second;
        bool done = false;
        if (!e.paused) {
            const std::vector<int16_t>& pcm = *e.pcm;
            size_t i = 0;
            while (i < samples) {
                if (e.position >= pcm.size()) {
                    if (!e.loop || pcm.empty()) {
                        done = true;
                        break;
                    }
                    // With 6 samples, position 4 and 8 wanted, a loop adds 2, wraps here and adds
                    // 6.
                    e.position = 0;
                }
                const size_t n = std::min(samples - i, pcm.size() - e.position);
                for (size_t k = 0; k < n; ++k) accum_[i + k] += static_cast<int32_t>(pcm[e.position + k] * v);
                i += n;
                e.position += n;
            }
            // Catches an effect whose last sample fell exactly on the end of this block, so that
            // it goes now and not in the next call.
            if (!e.loop && e.position >= pcm.size()) done = true;
        }
        it = done ? effects_.erase(it) : std::next(it);
    }

    for (size_t i = 0; i < samples; ++i) {
        // Clamping waits until the voices are summed: 30000 + 10000 gives 32767, while 30000 +
        // 10000 - 15000 keeps its true 25000.
        out[i] = static_cast<int16_t>(std::clamp<int32_t>(accum_[i], -32768, 32767));
    }
    // Counts silent blocks too, so it advances with the output even when nothing plays.
    framesMixed_ += frames;
}

}  // namespace engine
