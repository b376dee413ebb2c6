/*
 * Connects the mixer to an SDL audio device, which calls pull() for each block it needs.
 * openSdlAudioOutput() first tries the default device, then SDL's dummy driver, and wraps
 * whichever opened in an object whose destruction stops playback. The null output holds no mixer,
 * so it advances nothing.
 */
#include "engine/services/AudioOutput.h"

#include <SDL.h>

#include "engine/base/Log.h"
#include "engine/services/AudioMixer.h"

namespace engine {
namespace {

class NullAudioOutput : public AudioOutput {
public:
    std::string name() const override { return "null"; }
};

class SdlAudioOutput : public AudioOutput {
public:
    SdlAudioOutput(SDL_AudioDeviceID device, std::string driver)
        : device_(device), driver_(std::move(driver)) {}
    ~SdlAudioOutput() override {
        // The device goes first: once it is closed the callback no longer runs, and only then is
        // the audio subsystem given up.
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    std::string name() const override { return "sdl:" + driver_; }

private:
    SDL_AudioDeviceID device_;
    std::string driver_;
};

void SDLCALL pull(void* userdata, Uint8* stream, int len) {
    auto* mixer = static_cast<AudioMixer*>(userdata);
    // SDL gives the length in bytes: 4096 bytes of 16-bit stereo are 1024 frames.
    const size_t frames = static_cast<size_t>(len) / (sizeof(int16_t) * kAudioChannels);
    mixer->mix(reinterpret_cast<int16_t*>(stream), frames);
}

SDL_AudioDeviceID openDevice(AudioMixer& mixer) {
    SDL_AudioSpec want{};
    want.freq = kAudioRate;
    want.format = AUDIO_S16SYS;
    want.channels = kAudioChannels;
    want.samples = 1024;
    want.callback = pull;
    want.userdata = &mixer;
    SDL_AudioSpec have{};
    // No format changes are allowed (the last 0), so SDL converts for the hardware itself and
    // pull() can rely on the layout asked for.
    return SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
}

}  // namespace

std::unique_ptr<AudioOutput> makeNullAudioOutput() {
    return std::make_unique<NullAudioOutput>();
}

std::unique_ptr<AudioOutput> openSdlAudioOutput(AudioMixer& mixer) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("audio: SDL audio unavailable (%s)", SDL_GetError());
        return nullptr;
    }
    SDL_AudioDeviceID device = openDevice(mixer);
    if (device == 0) {
        // No sound device (servers, CI): keep the same behaviour on SDL's dummy driver.
        log("audio: no sound device (%s); using the dummy output", SDL_GetError());
        SDL_AudioQuit();
        if (SDL_AudioInit("dummy") == 0) device = openDevice(mixer);
    }
    if (device == 0) {
        log("audio: cannot open an output (%s)", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    auto out = std::make_unique<SdlAudioOutput>(device, driver != nullptr ? driver : "?");
    // SDL opens devices paused; the callback starts only with this call.
    SDL_PauseAudioDevice(device, 0);
    return out;
}

}  // namespace engine
