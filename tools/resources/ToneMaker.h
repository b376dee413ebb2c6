#pragma once
// Short MP3 tones (libmp3lame, mono, 22050 Hz): a sine whose pitch comes from the file's name, so
// each sound is told apart by ear. Longer sounds (music) repeat a four-note figure on that pitch.
#include <cstdint>
#include <string>
#include <vector>

namespace zolt::resources {

// Frequency in Hz for a name: a note picked by the name's letters, raised a semitone for each unit
// of a trailing number ("combo1" < "combo2" < ...).
double toneFrequency(const std::string& name);

bool makeTone(const std::string& name, double seconds, std::vector<uint8_t>& mp3, std::string& error);

}  // namespace zolt::resources
