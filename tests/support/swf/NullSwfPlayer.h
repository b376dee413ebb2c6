#pragma once

// A minimal engine side for the SWF player: nodes that keep their state and
// their children and draw nothing, and a processor that makes them. For the
// benchmark and the fuzz target, where the recording fake's logging would
// cost more than playback itself. Header-only.

#include <cstddef>
#include <memory>
#include <vector>

#include "SwfImage.h"
#include "SwfNode.h"
#include "SwfProcessor.h"
#include "SwfTag.h"

namespace swftest {

class NullImage : public SwfImage {
 public:
  NullImage(unsigned int id, Type type) : SwfImage(id, type) {}
};

class NullNode : public SwfNode {
 public:
  NullNode(SwfTag_Character const* tag, Type type) : SwfNode(tag, type) {}
  void AddImage(SwfImage* image) override { image_ = image; }
  void Scale(float, float) override {}
  void Rotate(float, float) override {}
  void Translate(float, float) override {}
  void Transform(TransformData const& t) override { transform_ = t; }
  void AddSwfNode(unsigned int, SwfNode* node) override { Attach(this, node); }
  void RemoveSwfNode(unsigned int) override {}
  void RemoveSwfNode(SwfNode* node) override {
    for (auto it = children_.begin(); it != children_.end(); ++it) {
      if (*it == node) {
        children_.erase(it);
        return;
      }
    }
  }
  void MultiplyColor(SwfColorMultParam& p) override { mult_ = p; }
  void AddColor(SwfColorAddParam& p) override { add_ = p; }
  void Clear() override {
    if (parent_ != nullptr) parent_->RemoveSwfNode(this);
    parent_ = nullptr;
  }
  void Copy(SwfNode* other) override {
    auto* o = static_cast<NullNode*>(other);
    o->transform_ = transform_;
    o->mult_ = mult_;
    o->add_ = add_;
  }

  static void Attach(NullNode* parent, SwfNode* node) {
    auto* child = static_cast<NullNode*>(node);
    if (child->parent_ != nullptr) child->parent_->RemoveSwfNode(child);
    child->parent_ = parent;
    parent->children_.push_back(child);
  }

  size_t child_count() const { return children_.size(); }

 private:
  NullNode* parent_ = nullptr;
  std::vector<SwfNode*> children_;
  SwfImage* image_ = nullptr;
  TransformData transform_;
  SwfColorMultParam mult_{1, 1, 1, 1};
  SwfColorAddParam add_{0, 0, 0, 0};
};

// Makes at most node_budget nodes; after that CreateSwfNode gives none, as an
// engine out of memory would, and nothing more is placed.
class NullProcessor : public SwfProcessor {
 public:
  NullProcessor(SwfData* data, bool loop, size_t node_budget = static_cast<size_t>(-1))
      : SwfProcessor(data, loop, "null.swf"), budget_(node_budget) {}
  // The nodes die with this object: release the characters while they live.
  ~NullProcessor() override { ClearDisplayList(); }

  SwfImage* CreateImage(ImageCreatingData& request) override {
    return new NullImage(request.character_id, request.type);
  }
  SwfNode* CreateSwfNode(SwfTag_Character const* tag) override {
    if (nodes_.size() >= budget_) return nullptr;
    SwfNode::Type type = SwfNode::kImage;
    if (tag != nullptr && GetTagType(tag) == SwfTagType::DefineShape) type = SwfNode::kShape;
    if (tag != nullptr && GetTagType(tag) == SwfTagType::DefineSprite) type = SwfNode::kSprite;
    nodes_.emplace_back(new NullNode(tag, type));
    return nodes_.back().get();
  }
  void AddImage(SwfImage*) override {}
  void AddSwfNode(unsigned int, SwfNode* node) override { NullNode::Attach(&root_, node); }
  void RemoveSwfNode(unsigned int) override {}
  void RemoveSwfNode(SwfNode*) override {}
  void Clear() override {}
  void ClearAni() override {}
  void End() override { ++end_calls; }

  size_t node_count() const { return nodes_.size(); }
  size_t root_child_count() const { return root_.child_count(); }
  int end_calls = 0;

 private:
  size_t budget_;
  NullNode root_{nullptr, SwfNode::kRoot};
  std::vector<std::unique_ptr<NullNode>> nodes_;
};

}  // namespace swftest
