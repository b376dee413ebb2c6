// Parsing a compressed SWF of about 1 MiB against inflating its body alone.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "SwfParser.h"
#include "foundation/ZLib.h"
#include "support/swf/SwfCorpus.h"
#include "assets/SwfWriter.h"

namespace {

swftest::Bytes MakeBenchFile(bool lossless) {
  {
    // The fixed seed gives the same random sequence in each run, so results stay comparable.
    std::mt19937 rng(1234);
    swftest::Bytes tags;
    int frame = 0;
    // Add frames until the compressed file reaches about 1 MiB.
    for (;;) {
      swftest::Bytes frame_tags = swftest::BenchFrameTags(frame++, rng, lossless);
      tags.insert(tags.end(), frame_tags.begin(), frame_tags.end());
      // Measuring the size means compressing everything so far, so it is done once per 64 frames;
      // the file can overshoot 1 MiB by the last batch.
      if (frame % 64 == 0 && swftest::CompressedFile(swftest::Header(), tags).size() >= (1u << 20)) break;
    }
    // The End tag, code 0 and length 0, closes the tag list.
    tags.insert(tags.end(), {0x00, 0x00});
    return swftest::CompressedFile(swftest::Header(), tags);
  }
}

// Arg 0: JPEG bitmaps (copied while parsing); arg 1: lossless bitmaps (inflated while parsing).
const swftest::Bytes& BenchFile(int64_t kind) {
  // Both files are built on the first call, whichever kind is asked for. The benchmarks call this
  // before their loops, so it is not timed.
  static const swftest::Bytes jpeg = MakeBenchFile(false);
  static const swftest::Bytes lossless = MakeBenchFile(true);
  return kind == 0 ? jpeg : lossless;
}

void BM_ParseCompressedSwf(benchmark::State& state) {
  // A copy, so parsing cannot alter the shared file that later runs use.
  swftest::Bytes file = BenchFile(state.range(0));
  size_t tags = 0;
  for (auto _ : state) {
    SwfData* data = SwfParser::Parse(file.data(), static_cast<unsigned int>(file.size()));
    // A failed parse shows as a tags counter of zero.
    tags = data != nullptr ? data->tags.size() : 0;
    if (state.range(1) != 0) state.PauseTiming();
    delete data;
    if (state.range(1) != 0) state.ResumeTiming();
  }
  state.counters["tags"] = static_cast<double>(tags);
  state.counters["compressed_bytes"] = static_cast<double>(file.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}
// Second arg 1: the release of the parsed data is left out of the time.
BENCHMARK(BM_ParseCompressedSwf)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})->Unit(benchmark::kMillisecond);

void BM_InflateBodyOnly(benchmark::State& state) {
  const swftest::Bytes& file = BenchFile(state.range(0));
  // The header stores the uncompressed length in little-endian order, its own 8 bytes included: 00
  // 00 20 00 is 2,097,152, of which 2,097,144 are body.
  uint32_t length = file[4] | file[5] << 8 | file[6] << 16 | static_cast<uint32_t>(file[7]) << 24;
  CZLib zlib;
  for (auto _ : state) {
    // Allocating and zeroing the buffer is timed too. The body goes in at offset 8, leaving the
    // header's place free.
    unsigned char* out = new unsigned char[length]();
    uint32_t produced = 0;
    bool ok = zlib.Decompress(file.data() + 8, static_cast<uint32_t>(file.size() - 8), out + 8, length - 8, produced);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(out);
    delete[] out;
  }
  state.counters["inflated_bytes"] = static_cast<double>(length);
  // The rate counts compressed bytes, as in the parse benchmark, so the two compare directly.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_InflateBodyOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
