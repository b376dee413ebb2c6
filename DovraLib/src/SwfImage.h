#pragma once

#include <cstdint>

// A bitmap made from one bitmap tag; the engine side implements it.
class SwfImage {
 public:
  enum Type {
    kLossless = 0,   // DefineBitsLossless and DefineBitsLossless2: 32-bit pixels
    kJpeg = 1,       // DefineBits
    kJpegAlpha = 2,  // DefineBitsJPEG3: JPEG with a separate alpha plane
  };

  SwfImage(unsigned int character_id, Type type) : character_id_(character_id), type_(type) {}
  virtual ~SwfImage() {}

  unsigned int character_id() const { return character_id_; }
  Type type() const { return type_; }

 private:
  unsigned int character_id_;
  Type type_;
};
