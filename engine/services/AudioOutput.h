#pragma once
// Where mixed audio goes: an SDL2 audio device (falling back to SDL's dummy driver when there
// is no sound device), or nothing at all.
#include <memory>
#include <string>

namespace engine {

class AudioMixer;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // "sdl:<driver>" or "null".
    virtual std::string name() const = 0;
};

// Opens an SDL2 device pulling from `mixer`; null (with a log line) when even the dummy
// driver cannot be opened. The mixer must outlive the output.
std::unique_ptr<AudioOutput> openSdlAudioOutput(AudioMixer& mixer);
// Keeps state but pulls nothing: no sound plays and nothing ends by itself.
std::unique_ptr<AudioOutput> makeNullAudioOutput();

}  // namespace engine
