#pragma once

#include "SpriteAniSwf_Node.h"
#include "engine/render/Sprite.h"
#include "foundation/GeneralPool.h"

// An engine sprite that draws one SWF bitmap with the player's shaders, in
// its own GL draw call, coloured by the colour chain up to its animation.
class SpriteAniSwf_NodeImage : public SpriteAniSwf_Node, public engine::Sprite {
 public:
  SpriteAniSwf_NodeImage(SwfTag_Character const* tag, SwfAni* owner);

  bool Init();

  // Takes the bitmap: the sprite shows its texture, hangs from its top-left
  // corner (anchor (0, 1)) and draws with the program of the image's type.
  void AddImage(SwfImage* image) override;
  // An image node holds no nodes: reports the assertion, attaches nothing.
  void AddSwfNode(unsigned int depth, SwfNode* node) override;
  engine::Point GetPosition() override { return getPosition(); }

  engine::AffineTransform nodeToParentTransform() override { return transform_; }
  void draw() override;

  SwfImage* image() const { return image_; }

  DECLARE_POOLED_NEW_DELETE(SpriteAniSwf_NodeImage)

 private:
  void SetAddColorToShader(SwfColorAddParam const& add);

  SwfImage* image_ = nullptr;
};
