#pragma once
// MP3 decoding with libmpg123, always to 44100 Hz interleaved stereo signed 16-bit samples
// (mpg123 converts rate and channel count).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct mpg123_handle_struct;

namespace engine {

constexpr int kAudioRate = 44100;
constexpr int kAudioChannels = 2;

using AudioBytes = std::shared_ptr<const std::vector<uint8_t>>;

// Decodes a whole file; false with a reason in `error` when no audio frame can be decoded.
bool decodeMp3(const std::vector<uint8_t>& bytes, std::vector<int16_t>& pcm, std::string& error);

// Streams a file from memory, frame by frame.
class Mp3Stream {
public:
    explicit Mp3Stream(AudioBytes bytes);
    ~Mp3Stream();
    Mp3Stream(const Mp3Stream&) = delete;
    Mp3Stream& operator=(const Mp3Stream&) = delete;

    // Starts (or restarts) at the beginning; false with a reason when the data holds no audio.
    bool open(std::string& error);
    // Fills up to `frames` stereo frames; returns how many were written, 0 at the end.
    size_t read(int16_t* out, size_t frames);

private:
    void close();
    AudioBytes bytes_;
    mpg123_handle_struct* handle_ = nullptr;
    bool ended_ = true;
};

}  // namespace engine
