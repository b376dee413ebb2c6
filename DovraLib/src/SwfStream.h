#pragma once

#include <cstdint>

// Byte and bit cursor over an SWF file held in memory.
//
// The cursor never touches a byte outside [buffer, buffer + size): a read that
// runs past the end yields zero bytes and sets a sticky overrun flag, which the
// tag loops test to stop. Positions are computed in 64 bits and saturate at the
// size, so no length taken from a file can wrap the index.
class CBufferStream {
 public:
  CBufferStream(const unsigned char* buffer, unsigned int size)
      : buffer_(buffer), index_(0), unread_bits_(0), current_byte_(0), size_(size), overrun_(false), stopped_(false) {}

  // Drops the unread bits of the current byte.
  void ClearReadBitData() {
    unread_bits_ = 0;
    current_byte_ = 0;
  }

  // Copies count bytes into dest. Bytes beyond the end of the buffer are
  // written as zeros and set the overrun flag; returns false in that case.
  bool ReadData(unsigned char* dest, unsigned int count);

  // Skips count bytes (saturating at the end); the unread bits stay as they are.
  void UpdateSize(unsigned int count) { SetCurrentIndex(static_cast<uint64_t>(index_) + count); }

  // Moves the cursor to an absolute position, clamped to the size.
  void SetCurrentIndex(uint64_t index) { index_ = index < size_ ? static_cast<unsigned int>(index) : size_; }

  bool IsEob() const { return index_ >= size_; }
  // True once any read asked for a byte beyond the end, or once the stream was stopped.
  bool IsOverrun() const { return overrun_ || stopped_; }
  // Ends the reading for good: from now on the stream reports an overrun in
  // every window, so the record being read is dropped and the tag loops end.
  void Stop() { stopped_ = true; }
  const unsigned char* GetBuffer() const { return buffer_; }
  unsigned int GetCurrentIndex() const { return index_; }
  unsigned int GetSize() const { return size_; }
  unsigned int GetRemaining() const { return size_ - index_; }

  // When no bit is unread, loads the byte at index and reports 8 bits;
  // otherwise reports the current byte and its unread count.
  void ReadDataForBits(unsigned char& byte, int& count);

  static int CalcNextValueBitCount(int a, int b) { return a < b ? a : b; }
  // Mask keeping the low n bits of a byte (n from 0 to 7).
  static unsigned char GetUpperBitMastValue(int n) { return mask_array[n & 7]; }

  // Reads 1 to 8 bits, most significant first, into one byte.
  template <typename T>
  void ReadBit(T& result, int count);

  // Limits reads to [index, end) for one tag body: the bytes past the window
  // read as zeros and set the overrun flag, which the window starts clear.
  struct Window {
    unsigned int size;
    bool overrun;
  };
  Window OpenWindow(uint64_t end) {
    Window outer{size_, overrun_};
    if (end < size_) size_ = static_cast<unsigned int>(end);
    overrun_ = false;
    return outer;
  }
  // Restores the enclosing window; returns whether a read passed this one
  // (or the stream was stopped inside it).
  bool CloseWindow(const Window& outer) {
    bool overran = overrun_ || stopped_;
    size_ = outer.size;
    overrun_ = outer.overrun;
    return overran;
  }

  // Reads an unsigned field of width bits (0 to 32; wider fields keep their low 32 bits).
  uint32_t ReadUBits(int width) {
    uint32_t acc = 0;
    while (width > 0) {
      if (unread_bits_ == 0) {
        current_byte_ = NextByte();
        unread_bits_ = 8;
      }
      // The top `take` of the unread bits; the bits taken before are already cleared.
      int take = CalcNextValueBitCount(unread_bits_, width);
      unread_bits_ -= take;
      acc = (acc << take) | static_cast<uint32_t>(current_byte_ >> unread_bits_);
      current_byte_ &= mask_array[unread_bits_];
      width -= take;
    }
    return acc;
  }
  // Reads a signed field of width bits, sign-extended from bit width - 1.
  int32_t ReadSBits(int width);

 protected:
  unsigned char NextByte() {
    if (index_ < size_) return buffer_[index_++];
    overrun_ = true;
    return 0;
  }
  // True when at least n bytes remain before the end.
  bool HasBytes(unsigned int n) const { return size_ - index_ >= n; }

  static const unsigned char mask_array[8];

  const unsigned char* buffer_;
  unsigned int index_;
  int unread_bits_;
  unsigned char current_byte_;
  unsigned int size_;
  bool overrun_;
  bool stopped_;
};

template <>
void CBufferStream::ReadBit<unsigned char>(unsigned char& result, int count);

template <typename T, int N>
class BitValue;

// A bit count bound to the value it fills.
template <typename T, int N>
struct BitValueVariableReader {
  BitValue<T, N>& value;
  int bits;
};

// One value read from a bit field; 0 (or false) at construction.
// bool reads one bit whatever N; unsigned char reads N bits; int, short and
// unsigned short take their width at run time through operator()(bits).
template <typename T, int N>
class BitValue {
 public:
  BitValue() : value_() {}
  BitValue(T v) : value_(v) {}  // NOLINT: plain value semantics
  operator T() const { return value_; }
  BitValue& operator=(T v) {
    value_ = v;
    return *this;
  }
  BitValueVariableReader<T, N> operator()(int bits) { return BitValueVariableReader<T, N>{*this, bits}; }
  T Get() const { return value_; }

 private:
  T value_;
};

class FixedPointBits;
struct FixedPointBitsVariableReader {
  FixedPointBits& value;
  int bits;
};

// 16.16 fixed point held in a signed 32-bit integer, read as a signed bit field.
class FixedPointBits {
 public:
  FixedPointBits() : value_(0) {}
  explicit FixedPointBits(int32_t raw) : value_(raw) {}
  FixedPointBitsVariableReader operator()(int bits) { return FixedPointBitsVariableReader{*this, bits}; }
  int32_t Raw() const { return value_; }
  void SetRaw(int32_t raw) { value_ = raw; }
  // Signed upper 16 bits plus the unsigned lower 16 bits / 65536.
  float ToFloat() const {
    return static_cast<float>(static_cast<int16_t>(static_cast<uint32_t>(value_) >> 16)) +
           static_cast<float>(static_cast<uint32_t>(value_) & 0xFFFFu) / 65536.0f;
  }

 private:
  int32_t value_;
};

// 8.8 fixed point (FIXED8): signed integer part, unsigned fraction in 256ths.
struct FixedPoint2 {
  int8_t integer = 0;
  uint8_t fraction = 0;
  float ToFloat() const { return static_cast<float>(integer) + fraction / 256.0f; }
};

// 16.16 fixed point (FIXED): signed integer part, unsigned fraction in 65536ths.
struct FixedPoint4 {
  int16_t integer = 0;
  uint16_t fraction = 0;
  float ToFloat() const { return static_cast<float>(integer) + fraction / 65536.0f; }
};

class SwfColor;

// The typed readers of the SWF format over a CBufferStream. Byte-aligned
// readers drop the unread bits first; bit-field readers continue in the
// current byte.
class SwfStream : public CBufferStream {
 public:
  // Nested DefineSprite bodies deeper than this are not parsed.
  static constexpr int kMaxSpriteDepth = 32;
  // Pixel bytes that the bitmap tags of one file may inflate, in all.
  static constexpr uint64_t kBitmapByteBudget = 128ull * 1024 * 1024;
  // Memory that the parsed records of one file may take, in all. A record can
  // be far larger than the bytes it is read from (a filter of an unknown id is
  // one byte), so the inflated-size cap alone does not bound it.
  static constexpr uint64_t kRecordByteBudget = 64ull * 1024 * 1024;
  // Counted with each record besides its size: its slot in a vector and the heap's own bookkeeping.
  static constexpr uint64_t kRecordOverhead = 16;

  SwfStream(const unsigned char* buffer, unsigned int size)
      : CBufferStream(buffer, size),
        sprite_depth_(0),
        bitmap_bytes_left_(kBitmapByteBudget),
        record_bytes_left_(kRecordByteBudget) {}
  virtual ~SwfStream() {}

  // State of the one parse that owns the stream.
  int GetSpriteDepth() const { return sprite_depth_; }
  void EnterSprite() { ++sprite_depth_; }
  void LeaveSprite() { --sprite_depth_; }
  // Takes n bytes from the file's bitmap budget; false (nothing taken) when it is short.
  bool TakeBitmapBytes(uint64_t n) {
    if (n > bitmap_bytes_left_) return false;
    bitmap_bytes_left_ -= n;
    return true;
  }
  // Counts one new record of n bytes against the file's record budget. When
  // the budget is spent the stream stops (Stop): the parse ends with the
  // complete records read before, and the one being read is dropped.
  void TakeRecordBytes(uint64_t n) {
    n += kRecordOverhead;
    if (n > record_bytes_left_) {
      record_bytes_left_ = 0;
      Stop();
      return;
    }
    record_bytes_left_ -= n;
  }

  SwfStream& operator>>(unsigned char& v) {
    ClearReadBitData();
    v = NextByte();
    return *this;
  }
  SwfStream& operator>>(char& v) {
    unsigned char b;
    *this >> b;
    v = static_cast<char>(b);
    return *this;
  }
  SwfStream& operator>>(signed char& v) {
    unsigned char b;
    *this >> b;
    v = static_cast<signed char>(b);
    return *this;
  }
  SwfStream& operator>>(unsigned short& v);
  SwfStream& operator>>(short& v) {
    unsigned short u;
    *this >> u;
    v = static_cast<short>(u);
    return *this;
  }
  SwfStream& operator>>(unsigned int& v);
  SwfStream& operator>>(float& v);
  SwfStream& operator>>(FixedPoint2& v);
  SwfStream& operator>>(FixedPoint4& v);
  // RGBA in file order.
  SwfStream& operator>>(SwfColor& v);

  template <int N>
  SwfStream& operator>>(BitValue<bool, N>& v) {
    v = ReadUBits(1) != 0;
    return *this;
  }
  template <int N>
  SwfStream& operator>>(BitValue<unsigned char, N>& v) {
    static_assert(N >= 1 && N <= 8, "an unsigned char field holds 1 to 8 bits");
    v = static_cast<unsigned char>(ReadUBits(N));
    return *this;
  }
  template <typename T, int N>
  SwfStream& operator>>(BitValueVariableReader<T, N>&& r) {
    T v;
    ReadBitsValue(v, r.bits);
    r.value = v;
    return *this;
  }
  SwfStream& operator>>(FixedPointBitsVariableReader&& r) {
    r.value.SetRaw(ReadSBits(r.bits));
    return *this;
  }

  // Reads a field of width bits into value: signed types are sign-extended,
  // unsigned ones zero-extended; width 0 gives 0.
  template <typename T>
  void ReadBitsValue(T& value, int width) {
    value = static_cast<T>(ReadUBits(width));
    if (IsSigned<T>() && width > 0 && HasSignBit(value, static_cast<unsigned int>(width)))
      DoSignExtension(value, static_cast<unsigned int>(width));
  }

  // Number of bytes a field of w bits touches.
  static int CalcUsingByte(int w) { return w / 8 + (w % 8 != 0 ? 1 : 0); }
  template <typename T>
  static constexpr bool IsSigned() {
    return static_cast<T>(-1) < static_cast<T>(0);
  }
  static bool IsBitSet(uint32_t value, unsigned int bit) { return bit < 32 && ((value >> bit) & 1u) != 0; }
  // Whether bit width - 1 of a field of width bits is set.
  template <typename T>
  static bool HasSignBit(T& value, unsigned int width) {
    return width > 0 && IsBitSet(static_cast<uint32_t>(value), width - 1);
  }
  // Sets every bit of value from bit width up to the top bit of T.
  template <typename T>
  static void DoSignExtension(T& value, unsigned int width) {
    if (width < 32) value = static_cast<T>(static_cast<uint32_t>(value) | (~0u << width));
  }

 private:
  int sprite_depth_;
  uint64_t bitmap_bytes_left_;
  uint64_t record_bytes_left_;
};
