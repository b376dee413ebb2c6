#pragma once

#include <cstdint>

#include "SwfImage.h"
#include "SwfTag.h"
#include "SwfTagParser.h"

// Largest width or height of a lossless bitmap (the texture size the engine
// can build); one bitmap is then at most 64 MiB.
constexpr unsigned int kSwfMaxBitmapSide = 4096;

class SwfTag_DefineBits : public SwfTag_Character {
 public:
  SwfTag_DefineBits() : SwfTag_Character(SwfTagType::DefineBits) {}
  ~SwfTag_DefineBits() override;
  SwfTag_DefineBits(const SwfTag_DefineBits&) = delete;
  SwfTag_DefineBits& operator=(const SwfTag_DefineBits&) = delete;

  unsigned char* jpeg_data = nullptr;  // as stored, not merged with JPEGTables
  uint32_t jpeg_data_count = 0;
};

class SwfTag_DefineBitsJpeg3 : public SwfTag_Character {
 public:
  SwfTag_DefineBitsJpeg3() : SwfTag_Character(SwfTagType::DefineBitsJPEG3) {}
  ~SwfTag_DefineBitsJpeg3() override;
  SwfTag_DefineBitsJpeg3(const SwfTag_DefineBitsJpeg3&) = delete;
  SwfTag_DefineBitsJpeg3& operator=(const SwfTag_DefineBitsJpeg3&) = delete;

  uint32_t jpeg_data_count = 0;
  unsigned char* jpeg_data = nullptr;
  uint32_t alpha_data_count = 0;
  unsigned char* alpha_data = nullptr;  // the zlib-compressed alpha plane; none when the count is 0
};

// DefineBitsLossless and DefineBitsLossless2, both with code 20.
class SwfTag_DefineBitsLossless : public SwfTag_Character {
 public:
  SwfTag_DefineBitsLossless() : SwfTag_Character(SwfTagType::DefineBitsLossless) {}
  ~SwfTag_DefineBitsLossless() override;
  SwfTag_DefineBitsLossless(const SwfTag_DefineBitsLossless&) = delete;
  SwfTag_DefineBitsLossless& operator=(const SwfTag_DefineBitsLossless&) = delete;

  uint8_t format = 0;  // kept, not interpreted: pixels are always 4 bytes each
  uint16_t width = 0;
  uint16_t height = 0;
  // width x height x 4 bytes, zero where the inflation did not reach.
  unsigned char* pixels = nullptr;
};

// What playback hands the engine side to build one image; points into the
// record's arrays and owns nothing.
struct ImageCreatingData {
  ImageCreatingData(unsigned int character_id, unsigned int width, unsigned int height, SwfImage::Type type,
                    unsigned char const* data, unsigned int data_count, unsigned char const* alpha,
                    unsigned int alpha_count)
      : character_id(character_id),
        width(width),
        height(height),
        type(type),
        data(data),
        data_count(data_count),
        alpha(alpha),
        alpha_count(alpha_count) {}

  unsigned int character_id;
  unsigned int width;   // 0 for the JPEG kinds
  unsigned int height;  // 0 for the JPEG kinds
  SwfImage::Type type;
  unsigned char const* data;
  unsigned int data_count;
  unsigned char const* alpha;  // none when there is no alpha plane
  unsigned int alpha_count;
};

class SwfTagParser_DefineBits : public SwfTagParser_Interface {
 public:
  SwfTagParser_DefineBits() : SwfTagParser_Interface(SwfTagType::DefineBits) {}
  SwfTag* Parse(SwfStream& stream, unsigned int length) override;
};

// Makes no record: the body is skipped.
class SwfTagParser_JpegTables : public SwfTagParser_Interface {
 public:
  SwfTagParser_JpegTables() : SwfTagParser_Interface(SwfTagType::JPEGTables) {}
};

class SwfTagParser_DefineBitsJpeg3 : public SwfTagParser_Interface {
 public:
  SwfTagParser_DefineBitsJpeg3() : SwfTagParser_Interface(SwfTagType::DefineBitsJPEG3) {}
  SwfTag* Parse(SwfStream& stream, unsigned int length) override;
};

class SwfTagParser_DefineBitsLossless : public SwfTagParser_Interface {
 public:
  SwfTagParser_DefineBitsLossless() : SwfTagParser_Interface(SwfTagType::DefineBitsLossless) {}
  SwfTag* Parse(SwfStream& stream, unsigned int length) override;
};

class SwfTagParser_DefineBitsLossless2 : public SwfTagParser_Interface {
 public:
  SwfTagParser_DefineBitsLossless2() : SwfTagParser_Interface(SwfTagType::DefineBitsLossless2) {}
  SwfTag* Parse(SwfStream& stream, unsigned int length) override;
};
