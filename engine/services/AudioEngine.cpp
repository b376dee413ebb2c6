/*
 * Plays one music track and any number of effects by passing them to a mixer, from which the audio
 * output pulls. The output is opened by the first call that loads or plays something, through
 * ensureOutput, and stays closed for good after end. Music is kept as file bytes and opened as a
 * stream when played, while effects are decoded whole and shared between plays. Both are stored
 * under their resolved path. Public operations are also reported to the optional recorder, except
 * for the test seams.
 */
#include "engine/services/AudioEngine.h"

#include <cstdio>

#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

AudioEngine* g_instance = nullptr;
AudioEngine::Output g_defaultOutput = AudioEngine::Output::Device;

const char* boolText(bool b) {
    return b ? "true" : "false";
}
// A null file name becomes an empty one, which loadFile rejects with an error.
std::string str(const char* s) {
    return s != nullptr ? s : "";
}

std::string volumeText(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Written as a negated test so that NaN gives 0 too. 1.5 gives 1, and 0.3 stays as it is.
float clampVolume(float v) {
    return !(v > 0.0f) ? 0.0f : (v > 1.0f ? 1.0f : v);
}

std::string resolvePath(const std::string& file) {
    return FileUtils::getInstance()->fullPathForFilename(file);
}

bool readWholeFile(const std::string& path, std::vector<uint8_t>& out) {
    unsigned long size = 0;
    unsigned char* data = FileUtils::getInstance()->getFileData(path, "rb", &size);
    if (data == nullptr) return false;
    out.assign(data, data + size);
    // getFileData hands over an array that the caller has to free.
    delete[] data;
    return true;
}

}  // namespace

AudioEngine* AudioEngine::getInstance() {
    if (g_instance == nullptr) {
        g_instance = new AudioEngine(g_defaultOutput);
        // Reset (tests, shutdown) closes the output and forgets every sound.
        Director::getInstance()->addResetHook([] { AudioEngine::destroyInstance(); });
    }
    return g_instance;
}

void AudioEngine::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

void AudioEngine::setDefaultOutput(Output output) {
    // Read only when an instance is created, so an existing engine keeps its output.
    g_defaultOutput = output;
}

AudioEngine::AudioEngine(Output output) : outputKind_(output) {}

AudioEngine::~AudioEngine() {
    output_.reset();  // stops the callback before the mixer goes
}

void AudioEngine::record(const char* op, std::vector<std::string> args, std::string result) {
    if (recorder_) recorder_(AudioCall{op, std::move(args), std::move(result)});
}

void AudioEngine::setRecorder(std::function<void(const AudioCall&)> recorder) {
    recorder_ = std::move(recorder);
}

// True means that sounds may be loaded and started, not that a device was opened: the null output
// counts as well. False comes only after end.
bool AudioEngine::ensureOutput() {
    if (ended_) return false;
    if (!outputTried_) {
        // Set before trying, so a device that failed to open is not tried again by this instance.
        outputTried_ = true;
        if (outputKind_ == Output::Device) output_ = openSdlAudioOutput(mixer_);
        if (!output_) output_ = makeNullAudioOutput();
        mixer_.setMusicVolume(musicVolume_);
        mixer_.setEffectsVolume(effectsVolume_);
    }
    return true;
}

std::string AudioEngine::outputName() const {
    return output_ ? output_->name() : "";
}

AudioBytes AudioEngine::loadFile(const std::string& file, std::string& error) {
    if (file.empty()) {
        error = "no file name";
        return nullptr;
    }
    auto bytes = std::make_shared<std::vector<uint8_t>>();
    if (!readWholeFile(resolvePath(file), *bytes)) {
        error = "cannot read the file";
        return nullptr;
    }
    return bytes;
}

// ---- Background music.

void AudioEngine::preloadBackgroundMusic(const char* file) {
    record("preloadBackgroundMusic", {str(file)});
    if (!ensureOutput()) return;
    const std::string path = resolvePath(str(file));
    // A track that is already held is not read again, even if its file has changed since.
    if (preloadedMusic_.count(path) != 0) return;
    std::string error;
    AudioBytes bytes = loadFile(str(file), error);
    if (!bytes) {
        log("audio: cannot preload music %s: %s", str(file).c_str(), error.c_str());
        return;
    }
    preloadedMusic_[path] = std::move(bytes);
}

void AudioEngine::playBackgroundMusic(const char* file, bool loop) {
    record("playBackgroundMusic", {str(file), boolText(loop)});
    // The old track stops before the new one is looked up, so if the new file cannot be played
    // there is silence rather than the old music.
    mixer_.stopMusic();
    musicPaused_ = false;
    if (!ensureOutput()) return;
    // Set even when loading fails below, so a later stop with releaseData refers to this file and
    // not to the one before.
    currentMusicPath_ = resolvePath(str(file));
    std::string error;
    auto preloaded = preloadedMusic_.find(currentMusicPath_);
    // Bytes read here are not added to preloadedMusic_, so playing a track that was not preloaded
    // reads its file each time.
    AudioBytes bytes = preloaded != preloadedMusic_.end() ? preloaded->second : loadFile(str(file), error);
    auto stream = bytes ? std::make_unique<Mp3Stream>(bytes) : nullptr;
    // Without bytes, the error text comes from loadFile; otherwise it comes from opening the
    // stream.
    if (!stream || !stream->open(error)) {
        log("audio: cannot play music %s: %s", str(file).c_str(), error.c_str());
        return;
    }
    mixer_.startMusic(std::move(stream), loop);
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    record("stopBackgroundMusic", {boolText(releaseData)});
    mixer_.stopMusic();
    musicPaused_ = false;
    if (releaseData) preloadedMusic_.erase(currentMusicPath_);
}

void AudioEngine::pauseBackgroundMusic() {
    record("pauseBackgroundMusic", {});
    // Without an active track the flag stays false, so a later resume does nothing.
    if (!mixer_.musicActive()) return;
    musicPaused_ = true;
    mixer_.setMusicPaused(true);
}

void AudioEngine::resumeBackgroundMusic() {
    record("resumeBackgroundMusic", {});
    if (!musicPaused_) return;
    musicPaused_ = false;
    mixer_.setMusicPaused(false);
}

bool AudioEngine::isBackgroundMusicPlaying() {
    // Asks the mixer rather than a flag kept here, because a track that does not loop can end on
    // the output's thread.
    const bool playing = mixer_.musicActive();
    record("isBackgroundMusicPlaying", {}, boolText(playing));
    return playing;
}

void AudioEngine::finishBackgroundMusic() {
    mixer_.finishMusic();
    musicPaused_ = false;
}

// ---- Effects.

AudioPcm AudioEngine::effectFor(const std::string& file) {
    const std::string path = resolvePath(file);
    auto it = effects_.find(path);
    if (it != effects_.end()) return it->second;
    std::string error;
    AudioBytes bytes = loadFile(file, error);
    auto pcm = std::make_shared<std::vector<int16_t>>();
    if (!bytes || !decodeMp3(*bytes, *pcm, error)) {
        log("audio: cannot load effect %s: %s", file.c_str(), error.c_str());
        return nullptr;
    }
    effects_[path] = pcm;
    return pcm;
}

void AudioEngine::preloadEffect(const char* file) {
    record("preloadEffect", {str(file)});
    if (!ensureOutput()) return;
    effectFor(str(file));
}

unsigned int AudioEngine::playEffect(const char* file, bool loop) {
    unsigned int id = 0;
    if (ensureOutput()) {
        if (AudioPcm pcm = effectFor(str(file))) {
            id = nextEffectId_++;
            // 0 means failure to callers, so after 4294967295 the counter goes on with 1.
            if (nextEffectId_ == 0) nextEffectId_ = 1;
            mixer_.startEffect(id, std::move(pcm), loop);
        }
    }
    // Recorded last, unlike most operations, because the id is part of the record. Failed plays
    // are recorded too, with "0".
    record("playEffect", {str(file), boolText(loop)}, std::to_string(id));
    return id;
}

void AudioEngine::pauseEffect(unsigned int id) {
    record("pauseEffect", {std::to_string(id)});
    mixer_.setEffectPaused(id, true);
}

void AudioEngine::resumeEffect(unsigned int id) {
    record("resumeEffect", {std::to_string(id)});
    mixer_.setEffectPaused(id, false);
}

void AudioEngine::stopEffect(unsigned int id) {
    record("stopEffect", {std::to_string(id)});
    mixer_.stopEffect(id);
}

void AudioEngine::stopAllEffects() {
    record("stopAllEffects", {});
    mixer_.stopAllEffects();
}

void AudioEngine::unloadEffect(const char* file) {
    record("unloadEffect", {str(file)});
    auto it = effects_.find(resolvePath(str(file)));
    if (it == effects_.end()) return;
    // Effects playing from these samples are stopped first; they are found by the shared buffer,
    // not by id.
    mixer_.stopEffectsUsing(it->second);
    effects_.erase(it);
}

void AudioEngine::finishEffect(unsigned int id) {
    mixer_.finishEffect(id);
}

bool AudioEngine::isEffectPlaying(unsigned int id) const {
    return mixer_.effectActive(id);
}

// ---- Volumes and end.

float AudioEngine::getBackgroundMusicVolume() {
    record("getBackgroundMusicVolume", {}, volumeText(musicVolume_));
    return musicVolume_;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    // The record holds the volume as passed, before clamping: 2 is recorded as "2" but stored as
    // 1.
    record("setBackgroundMusicVolume", {volumeText(volume)});
    musicVolume_ = clampVolume(volume);
    mixer_.setMusicVolume(musicVolume_);
}

float AudioEngine::getEffectsVolume() {
    record("getEffectsVolume", {}, volumeText(effectsVolume_));
    return effectsVolume_;
}

void AudioEngine::setEffectsVolume(float volume) {
    record("setEffectsVolume", {volumeText(volume)});
    effectsVolume_ = clampVolume(volume);
    mixer_.setEffectsVolume(effectsVolume_);
}

void AudioEngine::end() {
    record("end", {});
    // Never set back, so sound returns only with a new instance, after destroyInstance.
    ended_ = true;
    // The output closes first, so nothing pulls from the mixer while it is emptied. The volumes
    // are kept.
    output_.reset();
    mixer_.stopMusic();
    mixer_.stopAllEffects();
    musicPaused_ = false;
    effects_.clear();
    preloadedMusic_.clear();
    currentMusicPath_.clear();
}

}  // namespace engine
