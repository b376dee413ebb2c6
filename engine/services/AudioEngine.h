#pragma once
// Background music and sound effects from MP3 files. Main thread only; mixing runs on the
// output's own thread under the mixer's lock.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/AudioMixer.h"
#include "engine/services/AudioOutput.h"

namespace engine {

// One call into the audio engine, for the recording hook: operation name, arguments as text
// (booleans "true"/"false") and the result as text ("" for operations without one).
struct AudioCall {
    std::string op;
    std::vector<std::string> args;
    std::string result;
    bool operator==(const AudioCall& o) const { return op == o.op && args == o.args && result == o.result; }
};

class AudioEngine {
public:
    enum class Output {
        Device,  // SDL2; SDL's dummy driver without a sound device; nothing if even that fails
        Null,    // no output: state is kept, nothing plays and nothing ends by itself
    };

    static AudioEngine* getInstance();
    // Stops everything and forgets the instance (director reset and shutdown).
    static void destroyInstance();
    // The output the next instance opens; Device unless set.
    static void setDefaultOutput(Output output);

    // Reads the track into memory and keeps it, with every other preloaded one, until end() or
    // its release, so that playing it reads no file. A file that cannot be read gives a warning.
    void preloadBackgroundMusic(const char* file);
    // Stops the current track and starts `file` from its beginning.
    void playBackgroundMusic(const char* file, bool loop = false);
    // releaseData: also forgets the preloaded data of the track started last.
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // True from the start of a track until it is stopped, ended by end() or, not looping,
    // played to its end, paused or not.
    bool isBackgroundMusicPlaying();

    void preloadEffect(const char* file);
    // A fresh id counting from 1; 0 when the file cannot be read or decoded, or after end().
    unsigned int playEffect(const char* file, bool loop = false);
    void pauseEffect(unsigned int id);
    void resumeEffect(unsigned int id);
    void stopEffect(unsigned int id);
    void stopAllEffects();
    void unloadEffect(const char* file);

    float getBackgroundMusicVolume();
    void setBackgroundMusicVolume(float volume);  // clamped to 0..1
    float getEffectsVolume();
    void setEffectsVolume(float volume);

    // Stops everything and closes the output; later plays do nothing (effects give 0).
    void end();

    // ---- Test seams.
    void setRecorder(std::function<void(const AudioCall&)> recorder);
    // End the track or an effect as if it had played to its end.
    void finishBackgroundMusic();
    void finishEffect(unsigned int id);
    bool isEffectPlaying(unsigned int id) const;
    // "sdl:<driver>", "null", or "" while no output is open.
    std::string outputName() const;
    AudioMixer& mixer() { return mixer_; }

private:
    explicit AudioEngine(Output output);
    ~AudioEngine();
    bool ensureOutput();
    AudioBytes loadFile(const std::string& file, std::string& error);
    AudioPcm effectFor(const std::string& file);
    void record(const char* op, std::vector<std::string> args, std::string result = "");

    Output outputKind_;
    AudioMixer mixer_;  // declared before the output, which pulls from it
    std::unique_ptr<AudioOutput> output_;
    bool outputTried_ = false;
    bool ended_ = false;
    bool musicPaused_ = false;
    // Every preloaded track, read into memory, by full path, until end() or its release.
    std::map<std::string, AudioBytes> preloadedMusic_;
    std::string currentMusicPath_;             // full path of the track started last
    std::map<std::string, AudioPcm> effects_;  // by full path
    unsigned int nextEffectId_ = 1;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    std::function<void(const AudioCall&)> recorder_;
};

}  // namespace engine
