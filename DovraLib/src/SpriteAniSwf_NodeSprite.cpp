/*
 * Groups the nodes of a SWF sprite: each child joins the engine tree for drawing and the parent
 * links for colour.
 */
#include "SpriteAniSwf_NodeSprite.h"

#include "DovraAssert.h"
#include "ToDovraNode.h"

SpriteAniSwf_NodeSprite::SpriteAniSwf_NodeSprite(SwfTag_Character const* tag, SwfAni* owner)
    : SpriteAniSwf_Node(tag, kSprite, owner) {}

bool SpriteAniSwf_NodeSprite::Init() { return engine::Node::init(); }

void SpriteAniSwf_NodeSprite::AddImage(SwfImage*) { DOVRA_ASSERT_BOX(); }

void SpriteAniSwf_NodeSprite::AddSwfNode(unsigned int depth, SwfNode* node) {
  if (node == nullptr) return;
  if (node->type() == kImage) DOVRA_ASSERT_BOX();
  addChild(ToDovraNode(node), static_cast<int>(depth), static_cast<int>(depth));
  auto* child = dynamic_cast<SpriteAniSwf_Node*>(node);
  // Without this link TraverseColor, starting at the child, would miss this sprite's colour terms.
  if (child != nullptr) child->SetParent(this);
}
