#pragma once

#include "SpriteAniSwf_Node.h"
#include "engine/nodes/Node.h"
#include "foundation/GeneralPool.h"

// An empty engine node holding the nodes that a SWF sprite places, by depth.
class SpriteAniSwf_NodeSprite : public SpriteAniSwf_Node, public engine::Node {
 public:
  SpriteAniSwf_NodeSprite(SwfTag_Character const* tag, SwfAni* owner);

  bool Init();

  // A sprite draws no bitmap of its own: reports the assertion.
  void AddImage(SwfImage* image) override;
  // Attaches the child with z order and tag = depth; an image node child is
  // reported and attached all the same.
  void AddSwfNode(unsigned int depth, SwfNode* node) override;
  engine::Point GetPosition() override { return getPosition(); }

  engine::AffineTransform nodeToParentTransform() override { return transform_; }

  DECLARE_POOLED_NEW_DELETE(SpriteAniSwf_NodeSprite)
};
