/*
 * Reads little-endian numbers, fixed-point values and bit fields from the buffer. Whole-byte
 * readers drop unread bits first, while bit readers carry on within the current byte. The 16-bit
 * and 32-bit integer readers take a direct path when enough bytes remain and otherwise go through
 * NextByte, which supplies zeros and sets the overrun flag.
 */
#include "SwfStream.h"

#include <cstring>

#include "SwfPrimitiveRecords.h"

const unsigned char CBufferStream::mask_array[8] = {0x00, 0x01, 0x03, 0x07, 0x0F, 0x1F, 0x3F, 0x7F};

bool CBufferStream::ReadData(unsigned char* dest, unsigned int count) {
  ClearReadBitData();
  unsigned int avail = size_ - index_;
  unsigned int n = count < avail ? count : avail;
  if (n > 0) std::memcpy(dest, buffer_ + index_, n);
  index_ += n;
  if (n < count) {
    std::memset(dest + n, 0, count - n);
    overrun_ = true;
    return false;
  }
  return true;
}

void CBufferStream::ReadDataForBits(unsigned char& byte, int& count) {
  // The bits stay unread here, so a second call in a row reports the same byte and count.
  if (unread_bits_ == 0) {
    current_byte_ = NextByte();
    unread_bits_ = 8;
  }
  byte = current_byte_;
  count = unread_bits_;
}

template <>
void CBufferStream::ReadBit<unsigned char>(unsigned char& result, int count) {
  result = static_cast<unsigned char>(ReadUBits(count < 8 ? count : 8));
}

int32_t CBufferStream::ReadSBits(int width) {
  if (width <= 0) return 0;
  uint32_t u = ReadUBits(width);
  // Width 5 with bits 11101 (29) becomes 0xFFFFFFFD, or -3. A 32-bit field needs no fill, and
  // shifting by 32 would be undefined.
  if (width < 32 && (u & (1u << (width - 1))) != 0) u |= ~0u << width;
  return static_cast<int32_t>(u);
}

SwfStream& SwfStream::operator>>(unsigned short& v) {
  ClearReadBitData();
  if (HasBytes(2)) {
    v = static_cast<unsigned short>(buffer_[index_] | (buffer_[index_ + 1] << 8));
    index_ += 2;
  } else {
    // With a single byte 0x34 left, the result is 0x0034 and the overrun flag is set.
    unsigned int lo = NextByte();
    unsigned int hi = NextByte();
    v = static_cast<unsigned short>(lo | (hi << 8));
  }
  return *this;
}

SwfStream& SwfStream::operator>>(unsigned int& v) {
  ClearReadBitData();
  if (HasBytes(4)) {
    const unsigned char* p = buffer_ + index_;
    v = static_cast<unsigned int>(p[0]) | (static_cast<unsigned int>(p[1]) << 8) |
        (static_cast<unsigned int>(p[2]) << 16) | (static_cast<unsigned int>(p[3]) << 24);
    index_ += 4;
  } else {
    v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<unsigned int>(NextByte()) << (8 * i);
  }
  return *this;
}

SwfStream& SwfStream::operator>>(float& v) {
  unsigned int bits;
  *this >> bits;
  std::memcpy(&v, &bits, sizeof v);
  return *this;
}

SwfStream& SwfStream::operator>>(FixedPoint2& v) {
  unsigned char fraction, integer;
  *this >> fraction >> integer;
  // The fraction byte comes first: 80 FF gives -1 + 128/256 = -0.5.
  v.fraction = fraction;
  v.integer = static_cast<int8_t>(integer);
  return *this;
}

SwfStream& SwfStream::operator>>(FixedPoint4& v) {
  unsigned short fraction, integer;
  *this >> fraction >> integer;
  v.fraction = fraction;
  v.integer = static_cast<int16_t>(integer);
  return *this;
}

SwfStream& SwfStream::operator>>(SwfColor& v) {
  *this >> v.red >> v.green >> v.blue >> v.alpha;
  return *this;
}
