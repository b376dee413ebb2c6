// Parsing a compressed SWF of about 1 MiB against inflating its body alone.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "SwfParser.h"
#include "foundation/ZLib.h"
#include "support/swf/SwfCorpus.h"
#include "support/swf/SwfWriter.h"

namespace {

const swftest::Bytes& BenchFile() {
  static const swftest::Bytes file = [] {
    std::mt19937 rng(1234);
    swftest::Bytes tags;
    int frame = 0;
    // Add frames until the compressed file reaches about 1 MiB.
    for (;;) {
      swftest::Bytes frame_tags = swftest::BenchFrameTags(frame++, rng);
      tags.insert(tags.end(), frame_tags.begin(), frame_tags.end());
      if (frame % 64 == 0 && swftest::CompressedFile(swftest::Header(), tags).size() >= (1u << 20)) break;
    }
    tags.insert(tags.end(), {0x00, 0x00});
    return swftest::CompressedFile(swftest::Header(), tags);
  }();
  return file;
}

void BM_ParseCompressedSwf(benchmark::State& state) {
  swftest::Bytes file = BenchFile();
  size_t tags = 0;
  for (auto _ : state) {
    SwfData* data = SwfParser::Parse(file.data(), static_cast<unsigned int>(file.size()));
    tags = data != nullptr ? data->tags.size() : 0;
    delete data;
  }
  state.counters["tags"] = static_cast<double>(tags);
  state.counters["compressed_bytes"] = static_cast<double>(file.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_ParseCompressedSwf)->Unit(benchmark::kMillisecond);

void BM_InflateBodyOnly(benchmark::State& state) {
  const swftest::Bytes& file = BenchFile();
  uint32_t length = file[4] | file[5] << 8 | file[6] << 16 | static_cast<uint32_t>(file[7]) << 24;
  CZLib zlib;
  for (auto _ : state) {
    unsigned char* out = new unsigned char[length]();
    uint32_t produced = 0;
    bool ok = zlib.Decompress(file.data() + 8, static_cast<uint32_t>(file.size() - 8), out + 8, length - 8, produced);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(out);
    delete[] out;
  }
  state.counters["inflated_bytes"] = static_cast<double>(length);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_InflateBodyOnly)->Unit(benchmark::kMillisecond);

}  // namespace
