/*
 * Applies SWF display-list operations to engine nodes, turning the y axis over on the way.
 * Placement goes to the node itself or its stored matrix, while colour terms are only stored here
 * and combined along the parent chain when TraverseColor is called.
 */
#include "SpriteAniSwf_Node.h"

#include "SwfAni.h"
#include "ToDovraNode.h"
#include "engine/nodes/Node.h"

SpriteAniSwf_Node::SpriteAniSwf_Node(SwfTag_Character const* tag, Type type, SwfAni* owner)
    : SwfNode(tag, type), owner_(owner) {}

void SpriteAniSwf_Node::Scale(float x, float y) { SetScale(x, y); }

// Only the first angle is used; the second is ignored.
void SpriteAniSwf_Node::Rotate(float r, float) { ToDovraNode(this)->setRotation(r); }

// A SWF y of 30 points down, so it becomes -30 in the engine, where y points up.
void SpriteAniSwf_Node::Translate(float x, float y) { ToDovraNode(this)->setPosition(engine::Point(x, -y)); }

void SpriteAniSwf_Node::Transform(TransformData const& data) {
  // The rotate-skew terms go across unchanged; only the translation's y flips.
  transform_ = engine::AffineTransform::make(data.scale_x, data.rotate_skew1, data.rotate_skew0, data.scale_y,
                                             data.translate_x, -data.translate_y);
}

// Relies on each child carrying its depth as its tag.
void SpriteAniSwf_Node::RemoveSwfNode(unsigned int depth) {
  ToDovraNode(this)->removeChildByTag(static_cast<int>(depth), true);
}

void SpriteAniSwf_Node::RemoveSwfNode(SwfNode* node) {
  engine::Node* child = ToDovraNode(node);
  if (child != nullptr) ToDovraNode(this)->removeChild(child, true);
}

void SpriteAniSwf_Node::MultiplyColor(SwfColorMultParam& param) { mult_ = param; }

void SpriteAniSwf_Node::AddColor(SwfColorAddParam& param) { add_ = param; }

void SpriteAniSwf_Node::Clear() {
  // Cleared first, because this object may no longer exist after the removal.
  parent_ = nullptr;
  // May release the last reference to this node: nothing may follow.
  ToDovraNode(this)->removeFromParentAndCleanup(true);
}

// Copies from this node into the other one, not the reverse; a null or a node of another class is
// left alone.
void SpriteAniSwf_Node::Copy(SwfNode* other) {
  auto* node = dynamic_cast<SpriteAniSwf_Node*>(other);
  if (node == nullptr) return;
  node->transform_ = transform_;
  node->mult_ = mult_;
  node->add_ = add_;
}

// Recurses to the topmost node first, where the owner's colour and opacity come in, then applies
// each level's terms on the way back down. The caller's values are multiplied and added to, not
// reset: a factor of 1 under an owner red of 51 and a node factor of 0.5 gives 0.1.
void SpriteAniSwf_Node::TraverseColor(SwfColorMultParam& color, SwfColorAddParam& add) const {
  if (parent_ != nullptr) {
    parent_->TraverseColor(color, add);
  } else if (owner_ != nullptr) {
    engine::Color3B const& c = owner_->getColor();
    color.red *= c.r / 255.0f;
    color.green *= c.g / 255.0f;
    color.blue *= c.b / 255.0f;
    color.alpha *= owner_->getOpacity() / 255.0f;
  }
  color.red *= mult_.red;
  color.green *= mult_.green;
  color.blue *= mult_.blue;
  color.alpha *= mult_.alpha;
  // Each sum is cut to one byte, so it wraps: 200 + 100 gives 44.
  add.red = static_cast<unsigned char>(add.red + add_.red);
  add.green = static_cast<unsigned char>(add.green + add_.green);
  add.blue = static_cast<unsigned char>(add.blue + add_.blue);
  add.alpha = static_cast<unsigned char>(add.alpha + add_.alpha);
}
