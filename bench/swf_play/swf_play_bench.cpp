// Preparing a movie of 50 placed characters and stepping it 1,000 frames,
// with an engine side that does no drawing: the cost of playback itself.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "SwfParser.h"
#include "SwfProcessor.h"
#include "support/swf/NullSwfPlayer.h"
#include "assets/SwfTagWriter.h"
#include "assets/SwfWriter.h"

namespace swf = zolt::assets::swf;

namespace {

using swf::Bytes;
using swf::Concat;
using swf::Tag;

// With move false, places character id at the depth along with a colour transform. With move true,
// id is ignored and only the matrix of the character already there changes. Offsets are in twips.
Bytes Place(uint16_t depth, uint16_t id, int32_t tx, int32_t ty, bool move) {
  swf::PlaceObject p;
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
  return Tag(swf::kPlaceObject2, swf::PlaceObjectBody(p));
}

// 8 bitmaps, 40 shapes and 10 sprites of 12 frames with a moving shape each;
// the root, 24 frames long, places 40 shapes and 10 sprites in its first frame
// and moves all 50 in every frame.
Bytes BenchMovie() {
  Bytes tags;
  // Ids are kept in separate ranges: bitmaps 1 to 8, shapes 100 to 139, sprites 200 to 209.
  for (uint16_t b = 1; b <= 8; ++b) {
    tags = Concat({tags, Tag(swf::kDefineBitsLossless2,
                             swf::DefineBitsLosslessBody(b, 5, 8, 8, swf::Zlib(swf::SamplePixels(8, 8))))});
  }
  // Shapes take the bitmaps in turn, so shape 108 is back at bitmap 1. 160 twips are 8 pixels, the
  // bitmap's own size.
  for (uint16_t s = 0; s < 40; ++s) {
    tags = Concat({tags, Tag(swf::kDefineShape, swf::BitmapRectShapeBody(swf::kDefineShape, 100 + s,
                                                                                 1 + s % 8, 160, 160))});
  }
  for (uint16_t s = 0; s < 10; ++s) {
    // The placement and the first move share the sprite's first frame, since ShowFrame follows
    // only the moves; that keeps the count at 12.
    Bytes nested = Place(1, 100 + s, 0, 0, false);
    for (int f = 0; f < 12; ++f) nested = Concat({nested, Place(1, 0, f * 20, f * 10, true), swf::ShowFrameTag()});
    tags = Concat({tags, Tag(swf::kDefineSprite,
                             swf::DefineSpriteBody(200 + s, 12, Concat({nested, swf::EndTag()})))});
  }
  // Depths 1 to 40 get shapes 100 to 139, and depths 41 to 50 get sprites 200 to 209 (159 + 41 =
  // 200).
  for (uint16_t d = 1; d <= 50; ++d) tags = Concat({tags, Place(d, d <= 40 ? 99 + d : 159 + d, d * 40, d * 20, false)});
  tags = Concat({tags, swf::ShowFrameTag()});
  // Starts at 1 because the placements above already made the first of the 24 frames.
  for (int f = 1; f < 24; ++f) {
    for (uint16_t d = 1; d <= 50; ++d) tags = Concat({tags, Place(d, 0, d * 40 + f * 20, d * 20 + f * 5, true)});
    tags = Concat({tags, swf::ShowFrameTag()});
  }
  return swf::PlainFile(swf::Header(), Concat({tags, swf::EndTag()}));
}

void BM_PrepareAndStep1000Frames(benchmark::State& state) {
  Bytes file = BenchMovie();
  constexpr int kFrames = 1000;
  for (auto _ : state) {
    // Each iteration parses a fresh movie with the clock stopped, so parsing is not counted.
    state.PauseTiming();
    std::unique_ptr<SwfData> data(SwfParser::Parse(file.data(), static_cast<unsigned int>(file.size())));
    state.ResumeTiming();
    {
      // The inner block destroys the processor before data is reset, as it was given a plain
      // pointer to that movie. Its destruction is therefore timed.
      swftest::NullProcessor p(data.get(), true);
      p.Init();
      for (int f = 0; f < kFrames; ++f) p.Update(1);
      benchmark::DoNotOptimize(p.tag_index());
    }
    state.PauseTiming();
    data.reset();
    state.ResumeTiming();
  }
  // An inverted rate is time per frame: 10 iterations in 0.5 s are 10,000 frames, shown as 50
  // microseconds.
  state.counters["frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrames,
                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PrepareAndStep1000Frames)->Unit(benchmark::kMillisecond);

}  // namespace
