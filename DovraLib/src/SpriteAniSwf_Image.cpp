#include "SpriteAniSwf_Image.h"

#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

SpriteAniSwf_Image::SpriteAniSwf_Image(unsigned int character_id, Type type, engine::Texture2D* texture,
                                       engine::Texture2D* alpha_texture, std::unique_ptr<uint8_t[]> alpha_pixels)
    : SwfImage(character_id, type),
      texture_(texture),
      alpha_texture_(alpha_texture),
      alpha_pixels_(std::move(alpha_pixels)) {}

SpriteAniSwf_Image::~SpriteAniSwf_Image() {
  // Only when the parsed file itself goes (never in the game): the registry
  // must not keep pointers into pixels that go with it.
  engine::TextureReloadRegistry* registry = engine::TextureReloadRegistry::getInstance();
  if (alpha_texture_ != nullptr) {
    registry->removeTexture(alpha_texture_);
    alpha_texture_->release();
  }
  if (texture_ != nullptr) {
    registry->removeTexture(texture_);
    texture_->release();
  }
}
