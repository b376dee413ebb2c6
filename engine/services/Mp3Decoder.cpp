/*
 * Decodes MP3 data held in memory into 16-bit samples through libmpg123. Mp3Stream::open() feeds
 * all the bytes at once and checks that a frame decodes, read() then hands out whole frames until
 * ended_ is set, and another open() starts over from the first byte. decodeMp3() runs such a
 * stream to its end to get the samples in one piece.
 */
#include "engine/services/Mp3Decoder.h"

#include <mpg123.h>

#include <mutex>

namespace engine {
namespace {

void initLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

mpg123_handle* newHandle(std::string& error) {
    initLibrary();
    int rc = MPG123_OK;
    mpg123_handle* h = mpg123_new(nullptr, &rc);
    if (h == nullptr) {
        error = std::string("mpg123_new failed: ") + mpg123_plain_strerror(rc);
        return nullptr;
    }
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    mpg123_format_none(h);
    // The list of output formats was just emptied, so this is the only one the decoder may
    // produce.
    if (mpg123_format(h, kAudioRate, MPG123_STEREO, MPG123_ENC_SIGNED_16) != MPG123_OK ||
        mpg123_open_feed(h) != MPG123_OK) {
        error = std::string("mpg123 set-up failed: ") + mpg123_strerror(h);
        mpg123_delete(h);
        return nullptr;
    }
    return h;
}

// Reads decoded bytes; returns the count, sets `ended` when the data is used up or broken.
size_t readSome(mpg123_handle* h, unsigned char* out, size_t bytes, bool& ended) {
    size_t done = 0;
    int idle = 0;
    while (done < bytes) {
        size_t got = 0;
        const int rc = mpg123_read(h, out + done, bytes - done, &got);
        done += got;
        // Only announces the output format; it is no error and does not count as idle.
        if (rc == MPG123_NEW_FORMAT) continue;
        // Up to seven reads in a call may succeed without data; the eighth ends the loop, so it
        // cannot spin forever.
        if (rc == MPG123_OK && (got > 0 || ++idle < 8)) continue;
        // MPG123_NEED_MORE: all data was fed at open, so this is the end; anything else is an error.
        ended = true;
        break;
    }
    return done;
}

}  // namespace

bool decodeMp3(const std::vector<uint8_t>& bytes, std::vector<int16_t>& pcm, std::string& error) {
    pcm.clear();
    auto shared = std::make_shared<const std::vector<uint8_t>>(bytes);
    Mp3Stream stream(shared);
    if (!stream.open(error)) return false;
    int16_t buffer[4096 * kAudioChannels];
    for (;;) {
        const size_t frames = stream.read(buffer, 4096);
        // A short block may still hold the last frames, so only an empty one ends the loop. Data
        // that breaks off after some audio thus succeeds with what was decoded.
        if (frames == 0) break;
        pcm.insert(pcm.end(), buffer, buffer + frames * kAudioChannels);
    }
    if (pcm.empty()) {
        error = "no audio frames";
        return false;
    }
    return true;
}

Mp3Stream::Mp3Stream(AudioBytes bytes) : bytes_(std::move(bytes)) {}

Mp3Stream::~Mp3Stream() {
    close();
}

void Mp3Stream::close() {
    if (handle_ != nullptr) {
        mpg123_close(handle_);
        mpg123_delete(handle_);
        handle_ = nullptr;
    }
    ended_ = true;
}

bool Mp3Stream::open(std::string& error) {
    // Makes a reopened stream start clean; ended_ stays true until everything below has worked, so
    // a failed open leaves read() returning 0.
    close();
    if (!bytes_ || bytes_->empty()) {
        error = "empty file";
        return false;
    }
    handle_ = newHandle(error);
    if (handle_ == nullptr) return false;
    if (mpg123_feed(handle_, bytes_->data(), bytes_->size()) != MPG123_OK) {
        error = std::string("mpg123_feed failed: ") + mpg123_strerror(handle_);
        close();
        return false;
    }
    // Decode up to the first frame so that data without audio is refused here.
    off_t frameOffset = 0;
    unsigned char* audio = nullptr;
    size_t bytes = 0;
    int rc = mpg123_decode_frame(handle_, &frameOffset, &audio, &bytes);
    while (rc == MPG123_NEW_FORMAT) rc = mpg123_decode_frame(handle_, &frameOffset, &audio, &bytes);
    if (rc != MPG123_OK) {
        error = rc == MPG123_NEED_MORE ? "no MPEG audio frame found"
                                       : std::string("decoding failed: ") + mpg123_strerror(handle_);
        close();
        return false;
    }
    // Start again from the beginning, so the first frame is not lost.
    mpg123_close(handle_);
    mpg123_delete(handle_);
    handle_ = newHandle(error);
    if (handle_ == nullptr || mpg123_feed(handle_, bytes_->data(), bytes_->size()) != MPG123_OK) {
        close();
        return false;
    }
    ended_ = false;
    return true;
}

size_t Mp3Stream::read(int16_t* out, size_t frames) {
    if (handle_ == nullptr || ended_) return 0;
    const size_t frameBytes = sizeof(int16_t) * kAudioChannels;
    const size_t got = readSome(handle_, reinterpret_cast<unsigned char*>(out), frames * frameBytes, ended_);
    // A stereo frame is 4 bytes, so 4096 frames ask for 16384. A count below the request comes
    // with ended_ set, and the next call returns 0.
    return got / frameBytes;
}

}  // namespace engine
