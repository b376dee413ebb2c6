#pragma once

#include <cstdint>

#include "SpriteAni.h"
#include "SwfProcessor.h"
#include "engine/nodes/ColorOpacity.h"
#include "foundation/GeneralPool.h"

// The engine node that plays one SWF file of the resources ("ani/..."): its
// content rectangle shows the SWF stage, it advances on its frame clock,
// loops or removes itself at its end, and its colour and opacity tint and fade
// every bitmap of it. Made only through CreateDovraObject. Main thread only.
class SwfAni : public SpriteAni, public SwfProcessor, public engine::ColorOpacity {
 public:
  SwfAni(char const* file, bool loop = false);
  ~SwfAni() override;

  // Prepares the data and starts the frame clock; false when the file failed
  // to load.
  bool Init() override;
  // The scheduled update: dt seconds on the frame clock.
  void Update(float dt);

  // Drops every node of the animation.
  void ClearAni() override;
  // Removes the animation from its parent, with cleanup.
  void End() override;
  SwfImage* CreateImage(ImageCreatingData& request) override;
  SwfNode* CreateSwfNode(SwfTag_Character const* tag) override;
  // Top-level nodes hang under the root node, z order and tag = depth.
  void AddSwfNode(unsigned int depth, SwfNode* node) override;
  void RemoveSwfNode(unsigned int depth) override;
  void RemoveSwfNode(SwfNode* node) override;
  void AddImage(SwfImage*) override {}
  void Clear() override {}

  // ColorOpacity: read by the bitmaps whenever they draw.
  void setColor(engine::Color3B const& color) override { color_ = color; }
  engine::Color3B const& getColor() const override { return color_; }
  uint8_t getOpacity() const override { return opacity_; }
  void setOpacity(uint8_t opacity) override { opacity_ = opacity; }
  void setOpacityModifyRGB(bool) override {}
  bool isOpacityModifyRGB() const override { return false; }

  unsigned int frame_length() const { return frame_length_; }
  engine::Node* root_node() const { return root_; }

  DECLARE_POOLED_NEW_DELETE(SwfAni)

 private:
  unsigned int frame_length_;
  engine::Node* root_;
  engine::Color3B color_;
  uint8_t opacity_ = 255;
};
