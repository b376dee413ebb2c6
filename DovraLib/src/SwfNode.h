#pragma once

#include "SwfNodeParams.h"

class SwfImage;
class SwfTag_Character;

// A drawable node of an animation; the engine side implements it.
class SwfNode {
 public:
  enum Type {
    kImage = 0,
    kSprite = 1,
    kRoot = 2,  // the animation root (the processor)
    kShape = 3,
  };

  // tag is none for the root and for the image nodes that draw bitmap fills.
  SwfNode(SwfTag_Character const* tag, Type type) : tag_(tag), type_(type) {}
  virtual ~SwfNode() {}

  virtual void AddImage(SwfImage* image) = 0;
  virtual void Scale(float x, float y) = 0;
  virtual void Rotate(float x, float y) = 0;
  // A position in SWF orientation (y grows downward).
  virtual void Translate(float x, float y) = 0;
  virtual void Transform(TransformData const& data) = 0;
  virtual void AddSwfNode(unsigned int depth, SwfNode* node) = 0;
  virtual void RemoveSwfNode(unsigned int depth) = 0;
  virtual void RemoveSwfNode(SwfNode* node) = 0;
  virtual void MultiplyColor(SwfColorMultParam& param) = 0;
  virtual void AddColor(SwfColorAddParam& param) = 0;
  // Takes the node out of the node that holds it.
  virtual void Clear() = 0;
  // Copies this node's placement matrix, multipliers and add terms into other.
  virtual void Copy(SwfNode* other) = 0;

  SwfTag_Character const* tag() const { return tag_; }
  Type type() const { return type_; }

 private:
  SwfTag_Character const* tag_;
  Type type_;
};
