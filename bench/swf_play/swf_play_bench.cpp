// Preparing a movie of 50 placed characters and stepping it 1,000 frames,
// with an engine side that does no drawing: the cost of playback itself.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "SwfParser.h"
#include "SwfProcessor.h"
#include "support/swf/SwfTagWriter.h"
#include "support/swf/SwfWriter.h"

namespace {

using swftest::Bytes;
using swftest::Concat;
using swftest::Tag;

class BenchImage : public SwfImage {
 public:
  BenchImage(unsigned int id, Type type) : SwfImage(id, type) {}
};

// Keeps what a real node keeps and nothing more.
class BenchNode : public SwfNode {
 public:
  BenchNode(SwfTag_Character const* tag, Type type) : SwfNode(tag, type) {}
  void AddImage(SwfImage* image) override { image_ = image; }
  void Scale(float, float) override {}
  void Rotate(float, float) override {}
  void Translate(float, float) override {}
  void Transform(TransformData const& t) override { transform_ = t; }
  void AddSwfNode(unsigned int, SwfNode* node) override {
    children_.push_back(node);
    static_cast<BenchNode*>(node)->parent_ = this;
  }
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
    auto* o = static_cast<BenchNode*>(other);
    o->transform_ = transform_;
    o->mult_ = mult_;
    o->add_ = add_;
  }

  SwfNode* parent_ = nullptr;
  std::vector<SwfNode*> children_;

 private:
  SwfImage* image_ = nullptr;
  TransformData transform_;
  SwfColorMultParam mult_{1, 1, 1, 1};
  SwfColorAddParam add_{0, 0, 0, 0};
};

class BenchProcessor : public SwfProcessor {
 public:
  BenchProcessor(SwfData* data) : SwfProcessor(data, true, "bench.swf") {}
  ~BenchProcessor() override { ClearDisplayList(); }

  SwfImage* CreateImage(ImageCreatingData& request) override {
    return new BenchImage(request.character_id, request.type);
  }
  SwfNode* CreateSwfNode(SwfTag_Character const* tag) override {
    SwfNode::Type type = SwfNode::kImage;
    if (tag != nullptr && GetTagType(tag) == SwfTagType::DefineShape) type = SwfNode::kShape;
    if (tag != nullptr && GetTagType(tag) == SwfTagType::DefineSprite) type = SwfNode::kSprite;
    nodes_.emplace_back(new BenchNode(tag, type));
    return nodes_.back().get();
  }
  void AddImage(SwfImage*) override {}
  void AddSwfNode(unsigned int, SwfNode* node) override { static_cast<BenchNode*>(node)->parent_ = &root_; }
  void RemoveSwfNode(unsigned int) override {}
  void RemoveSwfNode(SwfNode*) override {}
  void Clear() override {}
  void ClearAni() override {}
  void End() override {}

 private:
  BenchNode root_{nullptr, SwfNode::kRoot};
  std::vector<std::unique_ptr<BenchNode>> nodes_;
};

Bytes Place(uint16_t depth, uint16_t id, int32_t tx, int32_t ty, bool move) {
  swftest::PlaceObject p;
  p.depth = depth;
  if (!move) p.character_id = id;
  p.move = move;
  p.has_matrix = true;
  p.matrix.translate_x = tx;
  p.matrix.translate_y = ty;
  if (!move) {
    p.has_cxform = true;
    p.cxform.has_mult = true;
  }
  return Tag(swftest::kPlaceObject2, swftest::PlaceObjectBody(p));
}

// 8 bitmaps, 40 shapes and 10 sprites of 12 frames with a moving shape each;
// the root, 24 frames long, places 40 shapes and 10 sprites in its first frame
// and moves all 50 in every frame.
Bytes BenchMovie() {
  Bytes tags;
  for (uint16_t b = 1; b <= 8; ++b) {
    tags = Concat({tags, Tag(swftest::kDefineBitsLossless2,
                             swftest::DefineBitsLosslessBody(b, 5, 8, 8, swftest::Zlib(swftest::SamplePixels(8, 8))))});
  }
  for (uint16_t s = 0; s < 40; ++s) {
    tags = Concat({tags, Tag(swftest::kDefineShape, swftest::BitmapRectShapeBody(swftest::kDefineShape, 100 + s,
                                                                                 1 + s % 8, 160, 160))});
  }
  for (uint16_t s = 0; s < 10; ++s) {
    Bytes nested = Place(1, 100 + s, 0, 0, false);
    for (int f = 0; f < 12; ++f) nested = Concat({nested, Place(1, 0, f * 20, f * 10, true), swftest::ShowFrameTag()});
    tags = Concat({tags, Tag(swftest::kDefineSprite,
                             swftest::DefineSpriteBody(200 + s, 12, Concat({nested, swftest::EndTag()})))});
  }
  for (uint16_t d = 1; d <= 50; ++d) tags = Concat({tags, Place(d, d <= 40 ? 99 + d : 159 + d, d * 40, d * 20, false)});
  tags = Concat({tags, swftest::ShowFrameTag()});
  for (int f = 1; f < 24; ++f) {
    for (uint16_t d = 1; d <= 50; ++d) tags = Concat({tags, Place(d, 0, d * 40 + f * 20, d * 20 + f * 5, true)});
    tags = Concat({tags, swftest::ShowFrameTag()});
  }
  return swftest::PlainFile(swftest::Header(), Concat({tags, swftest::EndTag()}));
}

void BM_PrepareAndStep1000Frames(benchmark::State& state) {
  Bytes file = BenchMovie();
  constexpr int kFrames = 1000;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<SwfData> data(SwfParser::Parse(file.data(), static_cast<unsigned int>(file.size())));
    state.ResumeTiming();
    {
      BenchProcessor p(data.get());
      p.Init();
      for (int f = 0; f < kFrames; ++f) p.Update(1);
      benchmark::DoNotOptimize(p.tag_index());
    }
    state.PauseTiming();
    data.reset();
    state.ResumeTiming();
  }
  state.counters["frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrames,
                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PrepareAndStep1000Frames)->Unit(benchmark::kMillisecond);

}  // namespace
