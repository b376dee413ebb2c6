#pragma once

// Writer of SWF files (test data and placeholder animations), written from the
// file format alone so that reader tests do not check the reader against itself.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace zolt::assets::swf {

using Bytes = std::vector<uint8_t>;

// Packs bit fields most significant bit first; byte-aligned writes first pad
// the partly written byte with zero bits.
class BitWriter {
 public:
  BitWriter& UBits(uint32_t value, int bits);
  BitWriter& SBits(int32_t value, int bits);
  BitWriter& Bit(bool value) { return UBits(value ? 1 : 0, 1); }
  BitWriter& Align();

  BitWriter& U8(uint8_t v);
  BitWriter& U16(uint16_t v);
  BitWriter& U32(uint32_t v);
  BitWriter& S16(int16_t v) { return U16(static_cast<uint16_t>(v)); }
  BitWriter& F32(float v);
  // FIXED8: fraction byte, then the signed integer byte.
  BitWriter& Fixed8(int8_t integer, uint8_t fraction) { return U8(fraction).U8(static_cast<uint8_t>(integer)); }
  // FIXED: 16-bit fraction, then the signed 16-bit integer part.
  BitWriter& Fixed(int16_t integer, uint16_t fraction) { return U16(fraction).S16(integer); }
  // The text and a terminating 0.
  BitWriter& String(const std::string& text);
  BitWriter& Raw(const Bytes& bytes);

  // The bytes written so far, the partial byte padded.
  const Bytes& bytes();
  size_t size() { return bytes().size(); }

 private:
  Bytes out_;
  uint8_t current_ = 0;
  int used_ = 0;  // bits used in current_
};

// Smallest widths that hold a value.
int UBitsFor(uint32_t value);
int SBitsFor(int32_t value);
int SBitsFor(std::initializer_list<int32_t> values);

// Fixed-point 16.16 from a double, as a raw 32-bit value.
int32_t ToFixed16(double value);

struct Rect {
  int32_t x_min = 0, x_max = 0, y_min = 0, y_max = 0;
  int nbits = -1;  // -1: the smallest width that holds all four
};
void WriteRect(BitWriter& w, const Rect& r);

struct Matrix {
  bool has_scale = false;
  int32_t scale_x = 0x10000, scale_y = 0x10000;  // 16.16
  bool has_rotate = false;
  int32_t rotate_skew0 = 0, rotate_skew1 = 0;  // 16.16
  int32_t translate_x = 0, translate_y = 0;    // twips
  int scale_bits = -1, rotate_bits = -1, translate_bits = -1;  // -1: smallest
};
void WriteMatrix(BitWriter& w, const Matrix& m);

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 255;
};
void WriteRgb(BitWriter& w, const Rgba& c);
void WriteRgba(BitWriter& w, const Rgba& c);

struct Cxform {
  bool has_add = false, has_mult = false;
  int16_t mult[4] = {256, 256, 256, 256};  // red, green, blue, alpha
  int16_t add[4] = {0, 0, 0, 0};
  int nbits = -1;  // -1: smallest width for the terms present
};
void WriteCxformWithAlpha(BitWriter& w, const Cxform& cx);

// RECORDHEADER: short form when the length fits in 6 bits (below 63) unless
// long_form; long form otherwise, with any length.
Bytes TagHeader(uint16_t code, uint32_t length, bool long_form = false);
// A header for the body's real length followed by the body.
Bytes Tag(uint16_t code, const Bytes& body, bool long_form = false);
// A header that announces declared_length, followed by the body as given.
Bytes TagWithLength(uint16_t code, uint32_t declared_length, const Bytes& body, bool long_form = false);
Bytes EndTag();
Bytes ShowFrameTag();

Bytes Concat(std::initializer_list<Bytes> parts);

struct Header {
  uint8_t version = 10;
  Rect frame{0, 640 * 20, 0, 960 * 20, -1};
  int8_t rate_integer = 30;
  uint8_t rate_fraction = 0;
  uint16_t frame_count = 1;
};

// The header fields from offset 8: frame RECT, frame rate, frame count.
Bytes HeaderBody(const Header& h);
// "FWS" file: signature, version, file length, header body, tags.
Bytes PlainFile(const Header& h, const Bytes& tags);
// "CWS" file: bytes 8 onward of the plain file as one zlib stream.
Bytes CompressedFile(const Header& h, const Bytes& tags);

// zlib-compressed bytes (the format of compressed files and bitmap data).
Bytes Zlib(const Bytes& data);

// Ways to break a file.
Bytes Truncated(Bytes file, size_t length);
Bytes WithFileLength(Bytes file, uint32_t file_length);
enum class ZlibDamage { kHeader, kBody, kChecksum };
// Damages the zlib stream of a compressed file so that it no longer inflates.
Bytes WithCorruptZlib(Bytes file, ZlibDamage damage);

bool WriteFile(const std::string& path, const Bytes& bytes);

}  // namespace zolt::assets::swf
