/*
 * Packs values into a growing byte vector and assembles the result into SWF records, tags and
 * whole files. Bit fields gather in a one-byte accumulator that spills into the output when full,
 * and byte-wide writes flush it first, so one record can mix both kinds. TagHeader, HeaderBody and
 * FileWithSignature each fill a BitWriter of their own and return finished bytes for Concat or the
 * file builders to join. The damage helpers take a finished file by value and return the altered
 * copy.
 */
#include "assets/SwfWriter.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace zolt::assets::swf {

BitWriter& BitWriter::UBits(uint32_t value, int bits) {
  for (int i = bits - 1; i >= 0; --i) {
    // Widths above 32 give leading zeros, because shifting a 32-bit value that far is undefined.
    // On an empty writer, UBits(5, 3) puts 101 in the top bits, which is 0xA0 once padded.
    uint32_t bit = i < 32 ? (value >> i) & 1u : 0u;
    current_ = static_cast<uint8_t>(current_ | (bit << (7 - used_)));
    if (++used_ == 8) {
      out_.push_back(current_);
      current_ = 0;
      used_ = 0;
    }
  }
  return *this;
}

// The cast keeps the two's complement pattern and UBits takes its low bits, so -3 in 3 bits goes
// out as 101. The width must include the sign bit, as SBitsFor counts it.
BitWriter& BitWriter::SBits(int32_t value, int bits) { return UBits(static_cast<uint32_t>(value), bits); }

BitWriter& BitWriter::Align() {
  if (used_ > 0) {
    out_.push_back(current_);
    current_ = 0;
    used_ = 0;
  }
  return *this;
}

BitWriter& BitWriter::U8(uint8_t v) {
  Align();
  out_.push_back(v);
  return *this;
}

// Low byte first: 0x1234 goes out as 34 12.
BitWriter& BitWriter::U16(uint16_t v) { return U8(static_cast<uint8_t>(v)).U8(static_cast<uint8_t>(v >> 8)); }

BitWriter& BitWriter::U32(uint32_t v) {
  return U16(static_cast<uint16_t>(v)).U16(static_cast<uint16_t>(v >> 16));
}

BitWriter& BitWriter::F32(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return U32(bits);
}

BitWriter& BitWriter::String(const std::string& text) {
  for (char c : text) U8(static_cast<uint8_t>(c));
  return U8(0);
}

BitWriter& BitWriter::Raw(const Bytes& bytes) {
  Align();
  out_.insert(out_.end(), bytes.begin(), bytes.end());
  return *this;
}

const Bytes& BitWriter::bytes() {
  // Reading also ends the current byte, so bit fields written after this call, or after size(),
  // start on a new one.
  Align();
  return out_;
}

int UBitsFor(uint32_t value) {
  int n = 0;
  while (n < 32 && (value >> n) != 0) ++n;
  return n;
}

// For 5 the result is 3 + 1 = 4; for -8 the complement is 7, so it is 4 as well; 0 and -1 take 1.
int SBitsFor(int32_t value) {
  // One sign bit plus the magnitude bits of the value (or of its complement).
  uint32_t magnitude = value < 0 ? ~static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  return UBitsFor(magnitude) + 1;
}

int SBitsFor(std::initializer_list<int32_t> values) {
  int n = 0;
  for (int32_t v : values) n = std::max(n, SBitsFor(v));
  return n;
}

// The cast drops the remainder toward zero, and the value must lie from -32768 to just under 32768
// because a larger product does not fit the result.
int32_t ToFixed16(double value) { return static_cast<int32_t>(value * 65536.0); }

void WriteRect(BitWriter& w, const Rect& r) {
  w.Align();
  // The default Header frame has 19200 as its largest value, 15 bits and a sign, so n is 16 and
  // the record takes 5 + 4 * 16 = 69 bits, nine bytes when padded.
  int n = r.nbits >= 0 ? r.nbits : SBitsFor({r.x_min, r.x_max, r.y_min, r.y_max});
  // SBitsFor gives 1 even for zero, so an empty rectangle needs this case to shrink to its width
  // field alone.
  if (r.nbits < 0 && r.x_min == 0 && r.x_max == 0 && r.y_min == 0 && r.y_max == 0) n = 0;
  w.UBits(static_cast<uint32_t>(n), 5);
  w.SBits(r.x_min, n).SBits(r.x_max, n).SBits(r.y_min, n).SBits(r.y_max, n);
}

void WriteMatrix(BitWriter& w, const Matrix& m) {
  w.Align();
  w.Bit(m.has_scale);
  if (m.has_scale) {
    int n = m.scale_bits >= 0 ? m.scale_bits : SBitsFor({m.scale_x, m.scale_y});
    w.UBits(static_cast<uint32_t>(n), 5).SBits(m.scale_x, n).SBits(m.scale_y, n);
  }
  w.Bit(m.has_rotate);
  if (m.has_rotate) {
    int n = m.rotate_bits >= 0 ? m.rotate_bits : SBitsFor({m.rotate_skew0, m.rotate_skew1});
    w.UBits(static_cast<uint32_t>(n), 5).SBits(m.rotate_skew0, n).SBits(m.rotate_skew1, n);
  }
  int n = m.translate_bits;
  // The translation has no presence bit; width 0 stands for no move, which makes a default Matrix
  // 1 + 1 + 5 = 7 bits.
  if (n < 0) n = (m.translate_x == 0 && m.translate_y == 0) ? 0 : SBitsFor({m.translate_x, m.translate_y});
  w.UBits(static_cast<uint32_t>(n), 5).SBits(m.translate_x, n).SBits(m.translate_y, n);
}

void WriteRgb(BitWriter& w, const Rgba& c) { w.U8(c.r).U8(c.g).U8(c.b); }

void WriteRgba(BitWriter& w, const Rgba& c) { w.U8(c.r).U8(c.g).U8(c.b).U8(c.a); }

void WriteCxformWithAlpha(BitWriter& w, const Cxform& cx) {
  w.Align();
  int n = cx.nbits;
  if (n < 0) {
    n = 1;
    for (int i = 0; i < 4; ++i) {
      if (cx.has_mult) n = std::max(n, SBitsFor(cx.mult[i]));
      if (cx.has_add) n = std::max(n, SBitsFor(cx.add[i]));
    }
  }
  // The add flag precedes the mult flag, but the mult terms precede the add terms. The width has
  // four bits here, not five as in the other records.
  w.Bit(cx.has_add).Bit(cx.has_mult).UBits(static_cast<uint32_t>(n), 4);
  if (cx.has_mult)
    for (int16_t t : cx.mult) w.SBits(t, n);
  if (cx.has_add)
    for (int16_t t : cx.add) w.SBits(t, n);
}

Bytes TagHeader(uint16_t code, uint32_t length, bool long_form) {
  BitWriter w;
  // The low six bits hold the length, and 0x3F there announces a 32-bit length, so a length of 63
  // already needs the long form. Code 1 with length 5 gives 0x0045.
  if (!long_form && length < 0x3F) {
    w.U16(static_cast<uint16_t>((code << 6) | length));
  } else {
    w.U16(static_cast<uint16_t>((code << 6) | 0x3F)).U32(length);
  }
  return w.bytes();
}

Bytes Tag(uint16_t code, const Bytes& body, bool long_form) {
  return TagWithLength(code, static_cast<uint32_t>(body.size()), body, long_form);
}

Bytes TagWithLength(uint16_t code, uint32_t declared_length, const Bytes& body, bool long_form) {
  Bytes out = TagHeader(code, declared_length, long_form);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

Bytes EndTag() { return TagHeader(0, 0); }
Bytes ShowFrameTag() { return TagHeader(1, 0); }

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Bytes HeaderBody(const Header& h) {
  BitWriter w;
  WriteRect(w, h.frame);
  // The first byte of the rate pads the rectangle's last partial byte.
  w.Fixed8(h.rate_integer, h.rate_fraction).U16(h.frame_count);
  return w.bytes();
}

namespace {

Bytes FileWithSignature(char first, const Header& h, const Bytes& rest, uint32_t file_length) {
  BitWriter w;
  w.U8(static_cast<uint8_t>(first)).U8('W').U8('S').U8(h.version).U32(file_length);
  w.Raw(rest);
  return w.bytes();
}

}  // namespace

Bytes PlainFile(const Header& h, const Bytes& tags) {
  Bytes rest = Concat({HeaderBody(h), tags});
  return FileWithSignature('F', h, rest, static_cast<uint32_t>(rest.size() + 8));
}

Bytes CompressedFile(const Header& h, const Bytes& tags) {
  Bytes rest = Concat({HeaderBody(h), tags});
  // The length counts the eight prefix bytes plus the uncompressed rest, so it differs from the
  // size of the file produced.
  return FileWithSignature('C', h, Zlib(rest), static_cast<uint32_t>(rest.size() + 8));
}

Bytes Zlib(const Bytes& data) {
  uLongf n = compressBound(static_cast<uLong>(data.size()));
  Bytes out(n);
  // compress replaces the bound in n with the real size, which the resize below needs. Even empty
  // input yields a few bytes, so an empty result means failure.
  if (compress(out.data(), &n, data.data(), static_cast<uLong>(data.size())) != Z_OK) return Bytes();
  out.resize(n);
  return out;
}

Bytes Truncated(Bytes file, size_t length) {
  if (length < file.size()) file.resize(length);
  return file;
}

Bytes WithFileLength(Bytes file, uint32_t file_length) {
  if (file.size() >= 8)
    for (int i = 0; i < 4; ++i) file[4 + i] = static_cast<uint8_t>(file_length >> (8 * i));
  return file;
}

Bytes WithCorruptZlib(Bytes file, ZlibDamage damage) {
  if (file.size() < 12) return file;
  switch (damage) {
    case ZlibDamage::kHeader:  // compression method 0 is not deflate
      file[8] = 0x00;
      break;
    case ZlibDamage::kBody:
      // Changes the middle byte of the stream, which starts at offset 8: in a file of 108 bytes
      // that is offset 58.
      file[8 + (file.size() - 8) / 2] ^= 0x5A;
      break;
    case ZlibDamage::kChecksum:  // Adler-32 mismatch
      file.back() ^= 0xFF;
      break;
  }
  return file;
}

bool WriteFile(const std::string& path, const Bytes& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  // fwrite returns 0 for a zero-sized item, so empty content has to count as success separately.
  bool ok = bytes.empty() || std::fwrite(bytes.data(), bytes.size(), 1, f) == 1;
  // fclose stands first so that the file is closed after a failed write too; its result also
  // covers data still buffered.
  return std::fclose(f) == 0 && ok;
}

}  // namespace zolt::assets::swf
