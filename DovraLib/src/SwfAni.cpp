#include "SwfAni.h"

#include <cstring>
#include <memory>

#include "CreateDovraObject.h"
#include "DovraLibManager.h"
#include "SpriteAniSwf_Image.h"
#include "SpriteAniSwf_NodeImage.h"
#include "SpriteAniSwf_NodeShape.h"
#include "SpriteAniSwf_NodeSprite.h"
#include "SwfBitmapTags.h"
#include "SwfDataManager.h"
#include "SwfShape.h"
#include "ToDovraNode.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "foundation/ZLib.h"

namespace {

// Largest alpha plane inflated for a JPEG with alpha (the largest texture).
constexpr uint64_t kMaxAlphaPixels = static_cast<uint64_t>(kSwfMaxBitmapSide) * kSwfMaxBitmapSide;

engine::Texture2D* LosslessTexture(ImageCreatingData& request) {
  auto* texture = new engine::Texture2D();
  engine::Size size(static_cast<float>(request.width), static_cast<float>(request.height));
  int width = static_cast<int>(request.width);
  int height = static_cast<int>(request.height);
  // The SWF's A, R, G, B bytes go up as they are; the shader reorders them.
  if (texture->initWithData(request.data, engine::PixelFormat::RGBA8888, width, height, size)) {
    engine::TextureReloadRegistry::getInstance()->addRawData(texture, request.data, engine::PixelFormat::RGBA8888,
                                                             width, height, size);
    request.data = nullptr;  // the registry rebuilds from these bytes: they stay
  }
  return texture;
}

// Decodes JPEG bytes (or, for format Auto, PNG or JPEG by signature) into a
// texture registered with its image for rebuilding; false when they do not decode.
bool DecodedTexture(ImageCreatingData const& request, engine::ImageFormat format, engine::Texture2D* texture,
                    engine::Image*& decoded) {
  decoded = nullptr;
  if (request.data == nullptr) return false;
  auto* image = new engine::Image();
  if (!image->initWithImageData(request.data, request.data_count, format) || !texture->initWithImage(image)) {
    image->release();
    return false;
  }
  engine::TextureReloadRegistry::getInstance()->addImage(texture, image);
  decoded = image;
  image->release();  // the registry keeps it
  return true;
}

}  // namespace

SwfAni::SwfAni(char const* file, bool loop)
    : SpriteAni(kSwf, file),
      SwfProcessor(CSingleton<SwfDataManager>::Get()->Load(file), loop, file),
      frame_length_(CSingleton<DovraLibManager>::Get()->frame_length()),
      root_(new engine::Node()) {
  root_->init();
  float width = GetWidth();
  float height = GetHeight();
  // The stage's downward y axis flipped: stage point (x, y) lands at (x, H - y).
  root_->setPosition(engine::Point(0.0f, height * (1.0f - getAnchorPoint().y)));
  root_->setAnchorPoint(engine::Point(0.0f, 0.0f));
  setAnchorPoint(engine::Point(0.5f, 0.5f));
  addChild(root_);
  root_->release();  // held as a child
  setContentSize(engine::Size(width, height));
}

SwfAni::~SwfAni() {
  // Characters first, while the nodes they take out of the tree still live.
  ClearDisplayList();
}

bool SwfAni::Init() {
  if (!SwfProcessor::Init()) return false;
  schedule(static_cast<engine::ScheduleSelector>(&SwfAni::Update), frame_length_ / 2000.0f);
  return true;
}

void SwfAni::Update(float dt) {
  unsigned short frames = static_cast<unsigned short>(UpdateTime(dt, frame_length_));
  SwfProcessor::Update(frames);
}

void SwfAni::ClearAni() {
  // The characters release their nodes before the root lets them go.
  ClearDisplayList();
  root_->removeAllChildrenWithCleanup(true);
}

void SwfAni::End() { removeFromParentAndCleanup(true); }

SwfImage* SwfAni::CreateImage(ImageCreatingData& request) {
  engine::Texture2D* texture = nullptr;
  engine::Texture2D* alpha_texture = nullptr;
  std::unique_ptr<uint8_t[]> alpha_pixels;
  switch (request.type) {
    case SwfImage::kLossless:
      texture = LosslessTexture(request);
      break;
    case SwfImage::kJpeg: {
      texture = new engine::Texture2D();
      engine::Image* decoded = nullptr;
      if (DecodedTexture(request, engine::ImageFormat::Jpeg, texture, decoded)) request.data = nullptr;
      break;
    }
    case SwfImage::kJpegAlpha: {
      texture = new engine::Texture2D();
      engine::Image* decoded = nullptr;
      if (!DecodedTexture(request, engine::ImageFormat::Auto, texture, decoded)) break;
      if (request.alpha == nullptr || request.alpha_count == 0) break;  // opaque: the tag's bytes go
      uint64_t count = static_cast<uint64_t>(decoded->getWidth()) * static_cast<uint64_t>(decoded->getHeight());
      if (count == 0 || count > kMaxAlphaPixels) break;
      // Zero-filled first: a short or failed inflation leaves those pixels transparent.
      alpha_pixels.reset(new uint8_t[count]());
      uint32_t produced = 0;
      if (!CZLib().Decompress(request.alpha, request.alpha_count, alpha_pixels.get(),
                              static_cast<uint32_t>(count), produced)) {
        std::memset(alpha_pixels.get(), 0, count);  // no partial plane: a broken one draws transparent
      }
      alpha_texture = new engine::Texture2D();
      if (alpha_texture->initWithData(alpha_pixels.get(), engine::PixelFormat::A8, decoded->getWidth(),
                                      decoded->getHeight(), texture->getContentSize())) {
        engine::TextureReloadRegistry::getInstance()->addRawData(alpha_texture, alpha_pixels.get(),
                                                                 engine::PixelFormat::A8, decoded->getWidth(),
                                                                 decoded->getHeight(), texture->getContentSize());
      }
      request.data = nullptr;
      request.alpha = nullptr;
      break;
    }
  }
  if (texture == nullptr) texture = new engine::Texture2D();
  return new SpriteAniSwf_Image(request.character_id, request.type, texture, alpha_texture, std::move(alpha_pixels));
}

SwfNode* SwfAni::CreateSwfNode(SwfTag_Character const* tag) {
  if (tag == nullptr) return CreateDovraObject<SpriteAniSwf_NodeImage, SwfTag_Character const*, SwfAni*>(tag, this);
  if (tag->code == SwfTagType::DefineShape) {
    auto* node = CreateDovraObject<SpriteAniSwf_NodeShape, SwfTag_Character const*, SwfAni*>(tag, this);
    if (node == nullptr) return nullptr;
    SwfRect const& bounds = GetShapeRect(tag);
    float width = static_cast<float>(static_cast<int64_t>(static_cast<int>(bounds.x_max)) -
                                     static_cast<int>(bounds.x_min)) / 20.0f;
    float height = static_cast<float>(static_cast<int64_t>(static_cast<int>(bounds.y_max)) -
                                      static_cast<int>(bounds.y_min)) / 20.0f;
    node->setContentSize(engine::Size(width, height));
    node->SetOriginalSize(width, height);
    return node;
  }
  auto* node = CreateDovraObject<SpriteAniSwf_NodeSprite, SwfTag_Character const*, SwfAni*>(tag, this);
  if (node == nullptr) return nullptr;
  node->setContentSize(engine::Size(GetWidth(), GetHeight()));
  node->SetOriginalSize(GetWidth(), GetHeight());
  return node;
}

void SwfAni::AddSwfNode(unsigned int depth, SwfNode* node) {
  engine::Node* child = ToDovraNode(node);
  if (child != nullptr) root_->addChild(child, static_cast<int>(depth), static_cast<int>(depth));
}

void SwfAni::RemoveSwfNode(unsigned int depth) { root_->removeChildByTag(static_cast<int>(depth), true); }

void SwfAni::RemoveSwfNode(SwfNode* node) {
  engine::Node* child = ToDovraNode(node);
  if (child != nullptr) root_->removeChild(child, true);
}
