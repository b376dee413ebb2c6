/*
 * Finds the engine::Node part of a SwfNode, using its type tag to choose a static cast; other
 * kinds take a dynamic cast, which gives null when there is no such part.
 */
#include "ToDovraNode.h"

#include "SpriteAniSwf_NodeImage.h"
#include "SpriteAniSwf_NodeShape.h"
#include "SpriteAniSwf_NodeSprite.h"
#include "SwfAni.h"

engine::Node* ToDovraNode(SwfNode* node) {
  if (node == nullptr) return nullptr;
  switch (node->type()) {
    case SwfNode::kImage:
      return static_cast<SpriteAniSwf_NodeImage*>(node);
    case SwfNode::kSprite:
      return static_cast<SpriteAniSwf_NodeSprite*>(node);
    case SwfNode::kShape:
      return static_cast<SpriteAniSwf_NodeShape*>(node);
    default:
      return dynamic_cast<engine::Node*>(node);
  }
}
