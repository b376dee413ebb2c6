/*
 * Stands for a shape in the engine tree and links its bitmap child back to itself, so that the
 * child's colour chain passes through the shape.
 */
#include "SpriteAniSwf_NodeShape.h"

#include "DovraAssert.h"
#include "ToDovraNode.h"

SpriteAniSwf_NodeShape::SpriteAniSwf_NodeShape(SwfTag_Character const* tag, SwfAni* owner)
    : SpriteAniSwf_Node(tag, kShape, owner) {}

bool SpriteAniSwf_NodeShape::Init() { return engine::Node::init(); }

void SpriteAniSwf_NodeShape::AddImage(SwfImage*) { DOVRA_ASSERT_BOX(); }

void SpriteAniSwf_NodeShape::AddSwfNode(unsigned int, SwfNode* node) {
  if (node == nullptr) return;
  if (node->type() != kImage) DOVRA_ASSERT_BOX();
  if (image_child_ != nullptr) DOVRA_ASSERT_BOX();
  addChild(ToDovraNode(node));
  auto* child = dynamic_cast<SpriteAniSwf_Node*>(node);
  if (child != nullptr) child->SetParent(this);
  // A second child replaces this pointer only; the first one stays attached in the engine tree.
  image_child_ = node;
}

void SpriteAniSwf_NodeShape::RemoveSwfNode(unsigned int) { DOVRA_ASSERT_BOX(); }

void SpriteAniSwf_NodeShape::RemoveSwfNode(SwfNode*) { DOVRA_ASSERT_BOX(); }
