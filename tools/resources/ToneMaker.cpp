/*
 * Synthesises a sine tone as 16-bit samples and encodes it to MP3 in memory with LAME. The file
 * name alone fixes the base pitch, so the same name gives the same note on every run. Short sounds
 * hold that pitch under a single envelope, while longer ones step through a figure with an
 * envelope for each note. The encoder is closed on every path after it has started.
 */
#include "ToneMaker.h"

#include <lame/lame.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "ImageMaker.h"

namespace zolt::resources {

namespace {

constexpr int kRate = 22050;
constexpr int kBitrate = 48;
constexpr double kAmplitude = 0.3 * 32767;
constexpr double kMusicAfter = 2.0;  // seconds; longer sounds play the figure
constexpr double kNoteSeconds = 0.25;
constexpr double kPi = 3.14159265358979323846;

// "sfx/combo1.mp3" gives "combo1"; a name without a dot is kept whole.
std::string stem(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name.substr(0, name.rfind('.'));
}

// Fades of 10 ms (or a fifth of a short note) at both ends, so no note clicks.
double envelope(double t, double length) {
    const double fade = std::min(0.01, length / 5);
    if (t < fade) return t / fade;
    if (t > length - fade) return std::max(0.0, (length - t) / fade);
    return 1;
}

}  // namespace

double toneFrequency(const std::string& name) {
    std::string s = stem(name);
    size_t end = s.size();
    while (end > 0 && std::isdigit(static_cast<unsigned char>(s[end - 1]))) --end;
    const int number = end < s.size() ? std::atoi(s.c_str() + end) : 0;
    // The hash gives 0 to 23 semitones and the number adds at most 24, so numbers above 24 share a
    // pitch. Hash part 5 with number 2 is note 7, about 330 Hz.
    const int note = static_cast<int>(nameHash(s.substr(0, end)) % 24) + std::min(number, 24);
    return 220.0 * std::pow(2.0, note / 12.0);
}

bool makeTone(const std::string& name, double seconds, std::vector<uint8_t>& mp3, std::string& error) {
    const double base = toneFrequency(name);
    const size_t count = static_cast<size_t>(seconds * kRate);
    // At least one sample, so the encoder never gets an empty buffer.
    std::vector<short> pcm(std::max<size_t>(count, 1));
    const bool music = seconds > kMusicAfter;
    const int figure[4] = {0, 4, 7, 12};
    double phase = 0;
    for (size_t i = 0; i < pcm.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double freq = base, local = t, length = seconds;
        if (music) {
            // At t = 0.6 this is note 2, seven semitones up, 0.1 s into its own envelope.
            const size_t n = static_cast<size_t>(t / kNoteSeconds);
            freq = base * std::pow(2.0, figure[n % 4] / 12.0);
            local = t - n * kNoteSeconds;
            length = kNoteSeconds;
        }
        // Adding up the phase keeps the wave continuous when the frequency changes between notes.
        phase += 2 * kPi * freq / kRate;
        pcm[i] = static_cast<short>(kAmplitude * envelope(local, length) * std::sin(phase));
    }

    lame_global_flags* lame = lame_init();
    if (!lame) {
        error = "the MP3 encoder did not start";
        return false;
    }
    lame_set_num_channels(lame, 1);
    lame_set_in_samplerate(lame, kRate);
    lame_set_out_samplerate(lame, kRate);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, kBitrate);
    lame_set_quality(lame, 7);
    lame_set_bWriteVbrTag(lame, 0);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        error = "the MP3 encoder refused its settings";
        return false;
    }
    // LAME's worst case is 1.25 bytes a sample plus 7200; the second 7200 is room for the flush.
    mp3.assign(pcm.size() * 5 / 4 + 7200 + 7200, 0);
    int written = lame_encode_buffer(lame, pcm.data(), pcm.data(), static_cast<int>(pcm.size()), mp3.data(),
                                     static_cast<int>(mp3.size()));
    // The flush writes the frames still held in the encoder, right behind those already written.
    int flushed = written >= 0
                      ? lame_encode_flush(lame, mp3.data() + written, static_cast<int>(mp3.size()) - written)
                      : -1;
    lame_close(lame);
    if (written < 0 || flushed < 0) {
        error = "MP3 encoding failed";
        return false;
    }
    mp3.resize(static_cast<size_t>(written + flushed));
    return true;
}

}  // namespace zolt::resources
