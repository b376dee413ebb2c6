/*
 * Turns playback into text a test can compare: a log of calls in order, and a dump of the tree as
 * it stands. The processor owns the nodes it makes until it is destroyed; child maps and parent
 * pointers only refer to them, so leaving the tree frees nothing. Nodes join the tree through
 * AttachChild, whether under the root or another node, and leave it through their own Clear or by
 * being attached elsewhere. Nodes write to the processor's log through a shared pointer, which
 * keeps all lines in one sequence.
 */
#pragma once

// A recording stand-in for the engine side of the SWF player: a node tree that
// logs every call playback makes and can print its current state, and a
// processor subclass that makes those nodes and fake images. Header-only, so
// that it needs no link to the player beyond what the test links.

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "SwfBitmapTags.h"
#include "SwfImage.h"
#include "SwfNode.h"
#include "SwfProcessor.h"
#include "SwfTag.h"

namespace swftest {

inline std::string FormatFloats(std::initializer_list<float> values) {
  std::string out = "(";
  bool first = true;
  for (float v : values) {
    char buf[32];
    // %g drops trailing zeros and keeps six significant digits, so 1.0 and 0.5 come out as (1,0.5)
    // and expected strings stay short.
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    if (!first) out += ",";
    out += buf;
    first = false;
  }
  return out + ")";
}

class FakeImage : public SwfImage {
 public:
  FakeImage(unsigned int id, Type type) : SwfImage(id, type) {}
  std::vector<unsigned char> bytes;  // a copy, when the creator kept the bytes
};

class RecordingNode;

// Children by depth, shared by the fake nodes and the fake processor.
class RecordingParent {
 public:
  virtual ~RecordingParent() {}
  virtual std::string Label() const = 0;

  // A multimap, so two nodes placed at one depth both stay visible in the dump, in the order they
  // were added. The pointers do not own the nodes.
  std::multimap<unsigned int, RecordingNode*> children;

  // Searches by node and not by depth, since a depth may hold several. A node that is not here is
  // ignored. The return right after erase matters, because erase invalidates the iterator.
  void Detach(RecordingNode* node) {
    for (auto it = children.begin(); it != children.end(); ++it) {
      if (it->second == node) {
        children.erase(it);
        return;
      }
    }
  }
  // The children in depth order, each with its own state and children.
  std::string DumpChildren() const;
};

class RecordingNode : public SwfNode, public RecordingParent {
 public:
  RecordingNode(int id, SwfTag_Character const* tag, Type type, std::vector<std::string>* log)
      : SwfNode(tag, type), id(id), log_(log) {}

  std::string Label() const override { return "n" + std::to_string(id); }

  void AddImage(SwfImage* img) override {
    has_image = true;
    image = img;
    Log("addimage " + Label() + " " + (img != nullptr ? "img" + std::to_string(img->character_id()) : "none"));
  }
  // Scale, Rotate and Translate leave only a log line; the transform shown by Dump changes through
  // Transform or Copy.
  void Scale(float, float) override { Log("scale " + Label()); }
  void Rotate(float, float) override { Log("rotate " + Label()); }
  void Translate(float, float) override { Log("translate " + Label()); }
  void Transform(TransformData const& t) override {
    // The state is stored before the line is logged, because TransformText reads the member.
    // MultiplyColor and AddColor keep the same order.
    transform = t;
    Log("transform " + Label() + " " + TransformText());
  }
  void AddSwfNode(unsigned int depth, SwfNode* node) override;
  // Neither removal call changes the children. A node leaves the tree when its own Clear runs, so
  // a test sees these calls in the log only.
  void RemoveSwfNode(unsigned int) override { Log("remove-depth " + Label()); }
  void RemoveSwfNode(SwfNode*) override { Log("remove-node " + Label()); }
  void MultiplyColor(SwfColorMultParam& p) override {
    has_mult = true;
    mult = p;
    Log("mult " + Label() + " " + MultText());
  }
  void AddColor(SwfColorAddParam& p) override {
    has_add = true;
    add = p;
    Log("addcolor " + Label() + " " + AddText());
  }
  // Detaches the node but leaves its state and its children in place, so a test can still inspect
  // it afterwards. A second Clear finds no parent and only adds a log line.
  void Clear() override {
    Log("clear " + Label());
    if (parent != nullptr) parent->Detach(this);
    parent = nullptr;
    cleared = true;
  }
  // Copies from this node to the other one, not the reverse. Image, children and place in the tree
  // are not carried over.
  void Copy(SwfNode* other) override {
    auto* o = static_cast<RecordingNode*>(other);
    Log("copy " + Label() + " " + o->Label());
    o->transform = transform;
    o->has_mult = has_mult;
    o->mult = mult;
    o->has_add = has_add;
    o->add = add;
  }

  std::string TransformText() const {
    return FormatFloats({transform.scale_x, transform.scale_y, transform.rotate_skew0, transform.rotate_skew1,
                         transform.translate_x, transform.translate_y});
  }
  std::string MultText() const { return FormatFloats({mult.red, mult.green, mult.blue, mult.alpha}); }
  std::string AddText() const {
    return "(" + std::to_string(add.red) + "," + std::to_string(add.green) + "," + std::to_string(add.blue) + "," +
           std::to_string(add.alpha) + ")";
  }
  // Compares exactly with the identity, so any deviation, however small, makes the transform
  // appear in the dump.
  bool HasDefaultTransform() const {
    return transform.scale_x == 1 && transform.scale_y == 1 && transform.rotate_skew0 == 0 &&
           transform.rotate_skew1 == 0 && transform.translate_x == 0 && transform.translate_y == 0;
  }

  // "S#2 xf(...) mul(...) add(...) img7 {children}"; S shape, P sprite, I image.
  std::string Dump() const {
    // Indexed by the numeric value of the node type, so the letters must follow the order of that
    // enum, and a new type needs an entry.
    static const char kKinds[] = {'I', 'P', 'R', 'S'};
    std::string out(1, kKinds[type()]);
    if (tag() != nullptr) out += "#" + std::to_string(tag()->character_id);
    if (!HasDefaultTransform()) out += " xf" + TransformText();
    // The flags show that playback set a colour at all: a multiplier set to all ones still prints
    // mul(1,1,1,1), while an untouched one prints nothing. In the same way img- marks an AddImage
    // call that passed null.
    if (has_mult) out += " mul" + MultText();
    if (has_add) out += " add" + AddText();
    if (has_image) out += image != nullptr ? " img" + std::to_string(image->character_id()) : " img-";
    if (!children.empty()) out += " {" + DumpChildren() + "}";
    return out;
  }

  int id;
  RecordingParent* parent = nullptr;
  bool cleared = false;
  bool has_image = false;
  SwfImage* image = nullptr;
  TransformData transform;
  bool has_mult = false;
  SwfColorMultParam mult{1, 1, 1, 1};
  bool has_add = false;
  SwfColorAddParam add{0, 0, 0, 0};

 private:
  void Log(std::string line) {
    if (log_ != nullptr) log_->push_back(std::move(line));
  }
  std::vector<std::string>* log_;
};

// Defined down here because it needs the complete RecordingNode. It recurses through Dump: a shape
// 3 at depth 1 and a sprite 5 at depth 2 holding shape 4 give "1:S#3, 2:P#5 {1:S#4}".
inline std::string RecordingParent::DumpChildren() const {
  std::string out;
  for (auto const& entry : children) {
    if (!out.empty()) out += ", ";
    out += std::to_string(entry.first) + ":" + entry.second->Dump();
  }
  return out;
}

// Attaches a child, logging an error line when it still has a parent.
inline void AttachChild(RecordingParent* parent, unsigned int depth, SwfNode* node, std::vector<std::string>* log) {
  // The cast is unchecked, so each node that reaches this point must come from RecordingProcessor.
  auto* child = static_cast<RecordingNode*>(node);
  if (log != nullptr) {
    log->push_back("add " + child->Label() + "@" + std::to_string(depth) + " " + parent->Label());
    if (child->parent != nullptr) log->push_back("ERROR " + child->Label() + " already attached");
  }
  // Done with or without a log, so that a node is never listed under two parents and a later Clear
  // removes its only entry.
  if (child->parent != nullptr) child->parent->Detach(child);
  child->parent = parent;
  parent->children.insert(std::make_pair(depth, child));
}

inline void RecordingNode::AddSwfNode(unsigned int depth, SwfNode* node) { AttachChild(this, depth, node, log_); }

// Options of the fake engine side.
struct RecordingOptions {
  // When off, the log stays empty, but node state, the tree and the image requests are still
  // recorded.
  bool log = true;
  bool keep_image_bytes = false;  // take a copy and clear the request's pointer
  std::set<unsigned int> failing_images;  // CreateImage gives none for these ids
  bool fail_nodes = false;                // CreateSwfNode gives none
};

// A copy of the plain values of one image request. The had_ flags keep whether each pointer was
// set on arrival, since CreateImage may clear the data pointer later.
struct ImageRequest {
  unsigned int id, width, height;
  SwfImage::Type type;
  unsigned int data_count, alpha_count;
  bool had_data, had_alpha;
};

class RecordingProcessor : public SwfProcessor, public RecordingParent {
 public:
  RecordingProcessor(SwfData* data, bool loop, RecordingOptions options = RecordingOptions())
      : SwfProcessor(data, loop, "recording.swf"), options(std::move(options)) {}
  RecordingProcessor(char const* file, bool loop) : SwfProcessor(file, loop) {}
  // The nodes die with this object: release the characters while they live.
  ~RecordingProcessor() override { ClearDisplayList(); }

  std::string Label() const override { return "root"; }

  SwfImage* CreateImage(ImageCreatingData& request) override {
    // Recorded before the failure check, so requests also lists the images that were refused.
    requests.push_back(ImageRequest{request.character_id, request.width, request.height, request.type,
                                    request.data_count, request.alpha_count, request.data != nullptr,
                                    request.alpha != nullptr});
    Log("image " + std::to_string(request.character_id) + " type" + std::to_string(request.type) + " " +
        std::to_string(request.width) + "x" + std::to_string(request.height) + " " +
        std::to_string(request.data_count) + "B alpha " + std::to_string(request.alpha_count) + "B");
    if (options.failing_images.count(request.character_id) != 0) return nullptr;
    auto* image = new FakeImage(request.character_id, request.type);
    if (options.keep_image_bytes && request.data != nullptr) {
      image->bytes.assign(request.data, request.data + request.data_count);
      request.data = nullptr;
    }
    return image;
  }

  SwfNode* CreateSwfNode(SwfTag_Character const* tag) override {
    if (options.fail_nodes) {
      Log("node failed");
      return nullptr;
    }
    SwfNode::Type type = SwfNode::kImage;
    if (tag != nullptr && GetTagType(tag) == SwfTagType::DefineShape) type = SwfNode::kShape;
    if (tag != nullptr && GetTagType(tag) == SwfTagType::DefineSprite) type = SwfNode::kSprite;
    // The size is read before the node is added, so ids count from 1: the first node is n1. Each
    // node has its own allocation, so the raw pointers in the tree survive growth of the vector.
    nodes.emplace_back(new RecordingNode(static_cast<int>(nodes.size()) + 1, tag, type, LogPtr()));
    RecordingNode* node = nodes.back().get();
    // A node made without a tag is logged as "fill", as it has no character id.
    Log("node " + node->Label() + (tag != nullptr ? " #" + std::to_string(tag->character_id) : " fill"));
    return node;
  }

  void AddImage(SwfImage*) override { Log("addimage root"); }
  void AddSwfNode(unsigned int depth, SwfNode* node) override { AttachChild(this, depth, node, LogPtr()); }
  void RemoveSwfNode(unsigned int) override { Log("remove-depth root"); }
  void RemoveSwfNode(SwfNode*) override { Log("remove-node root"); }
  void Clear() override { Log("clear root"); }
  void ClearAni() override { Log("clearani"); }
  void End() override {
    ++end_calls;
    Log("end");
  }

  // The tree under the root, in depth order.
  std::string Dump() const { return DumpChildren(); }
  // The log since the last call.
  std::vector<std::string> TakeLog() {
    // The swap empties the log but keeps the vector object itself, to which the nodes hold a
    // pointer.
    std::vector<std::string> out;
    out.swap(log);
    return out;
  }

  RecordingOptions options;
  std::vector<std::string> log;
  std::vector<ImageRequest> requests;
  // Cleared nodes stay here too, so their cleared flag and last state can be checked until the
  // processor goes.
  std::vector<std::unique_ptr<RecordingNode>> nodes;
  int end_calls = 0;

 private:
  // Read when a node is made, so switching options.log later affects the processor and new nodes,
  // but not existing ones.
  std::vector<std::string>* LogPtr() { return options.log ? &log : nullptr; }
  void Log(std::string line) {
    if (options.log) log.push_back(std::move(line));
  }
};

}  // namespace swftest
