#pragma once

#include <cstdint>
#include <memory>

#include "SwfImage.h"

namespace engine {
class Texture2D;
}

// The engine textures of one SWF bitmap: its colours, and for a JPEG with a
// separate alpha plane an 8-bit alpha texture made from a buffer this image
// owns. Images live with the parsed file (for the process's life); the
// textures are registered for rebuilding after the GL context is lost.
class SpriteAniSwf_Image : public SwfImage {
 public:
  // Takes over one reference to each texture and the alpha pixels.
  SpriteAniSwf_Image(unsigned int character_id, Type type, engine::Texture2D* texture,
                     engine::Texture2D* alpha_texture, std::unique_ptr<uint8_t[]> alpha_pixels);
  ~SpriteAniSwf_Image() override;
  SpriteAniSwf_Image(const SpriteAniSwf_Image&) = delete;
  SpriteAniSwf_Image& operator=(const SpriteAniSwf_Image&) = delete;

  engine::Texture2D* texture() const { return texture_; }
  // None unless the bitmap has an alpha plane.
  engine::Texture2D* texture2() const { return alpha_texture_; }

 private:
  engine::Texture2D* texture_;
  engine::Texture2D* alpha_texture_;
  std::unique_ptr<uint8_t[]> alpha_pixels_;
};
