#pragma once

#include "SpriteAniSwf_Node.h"
#include "engine/nodes/Node.h"
#include "foundation/GeneralPool.h"

// An empty engine node holding the one image node of a bitmap-filled shape.
class SpriteAniSwf_NodeShape : public SpriteAniSwf_Node, public engine::Node {
 public:
  SpriteAniSwf_NodeShape(SwfTag_Character const* tag, SwfAni* owner);

  bool Init();

  // The shape's bitmap comes through its image child: reports the assertion.
  void AddImage(SwfImage* image) override;
  // Attaches the child (no z order, no tag) and keeps it as the image child;
  // a child that is not an image node, or a second child, is reported and
  // attached all the same.
  void AddSwfNode(unsigned int depth, SwfNode* node) override;
  // Unsupported: report the assertion, change nothing.
  void RemoveSwfNode(unsigned int depth) override;
  void RemoveSwfNode(SwfNode* node) override;
  engine::Point GetPosition() override { return getPosition(); }

  engine::AffineTransform nodeToParentTransform() override { return transform_; }

  SwfNode* image_child() const { return image_child_; }

  DECLARE_POOLED_NEW_DELETE(SpriteAniSwf_NodeShape)

 private:
  SwfNode* image_child_ = nullptr;
};
