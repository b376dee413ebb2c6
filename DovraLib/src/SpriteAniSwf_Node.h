#pragma once

#include "SwfNode.h"
#include "SwfNodeParams.h"
#include "engine/base/Types.h"

class SwfAni;

// Base of the engine-side SWF nodes (image, sprite and shape). Each kind's
// second base is an engine node, whose node-to-parent transform is exactly
// the SWF placement matrix flipped into the engine's upward y axis.
class SpriteAniSwf_Node : public SwfNode {
 public:
  SpriteAniSwf_Node(SwfTag_Character const* tag, Type type, SwfAni* owner);

  // Stores the scale; it does not enter drawing.
  void Scale(float x, float y) override;
  // Sets the engine node's rotation; it does not enter drawing.
  void Rotate(float r, float s) override;
  // Sets the engine node's position to (x, -y); it does not enter drawing.
  void Translate(float x, float y) override;
  // a = scale x, b = rotate-skew 1, c = rotate-skew 0, d = scale y,
  // tx = translate x, ty = -translate y.
  void Transform(TransformData const& data) override;
  void RemoveSwfNode(unsigned int depth) override;
  void RemoveSwfNode(SwfNode* node) override;
  void MultiplyColor(SwfColorMultParam& param) override;
  void AddColor(SwfColorAddParam& param) override;
  // Takes the engine node out of its parent, with cleanup.
  void Clear() override;
  // Copies the drawing transform, multipliers and add terms into other.
  void Copy(SwfNode* other) override;
  // The engine node's position.
  virtual engine::Point GetPosition() = 0;

  void SetOriginalSize(float width, float height) {
    original_width_ = width;
    original_height_ = height;
  }
  engine::Size GetOriginalSize() const { return engine::Size(original_width_, original_height_); }
  void SetScale(float x, float y) {
    scale_x_ = x;
    scale_y_ = y;
  }
  float scale_x() const { return scale_x_; }
  float scale_y() const { return scale_y_; }
  void set_scale_x(float x) { scale_x_ = x; }
  void set_scale_y(float y) { scale_y_ = y; }
  // The SWF node that holds this one; none for a node on the animation's root.
  void SetParent(SpriteAniSwf_Node* parent) { parent_ = parent; }
  SpriteAniSwf_Node* parent() const { return parent_; }
  SwfAni* owner() const { return owner_; }

  // Multiplies color by every multiplier from the animation's colour and
  // opacity down to this node, and adds every add term to add (8 bits, a sum
  // above 255 wraps).
  void TraverseColor(SwfColorMultParam& color, SwfColorAddParam& add) const;

  engine::AffineTransform const& drawing_transform() const { return transform_; }
  SwfColorMultParam const& color_mult() const { return mult_; }
  SwfColorAddParam const& color_add() const { return add_; }

 protected:
  engine::AffineTransform transform_;

 private:
  SwfAni* owner_;
  float original_width_ = 0.0f;
  float original_height_ = 0.0f;
  SpriteAniSwf_Node* parent_ = nullptr;
  float scale_x_ = 1.0f;
  float scale_y_ = 1.0f;
  SwfColorMultParam mult_{1.0f, 1.0f, 1.0f, 1.0f};
  SwfColorAddParam add_{0, 0, 0, 0};
};
