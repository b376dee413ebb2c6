#pragma once

#include <random>
#include <string>
#include <vector>

#include "assets/SwfWriter.h"

namespace swftest {

// The file and tag writers, shared with the resource generator.
using namespace zolt::assets::swf;

// Small whole files that reach every tag parser; the fuzz seed corpus and the
// benchmark are built from them.
struct CorpusFile {
  std::string name;
  Bytes bytes;
};
std::vector<CorpusFile> CorpusFiles();

// The tags of one frame of a typical animation.
Bytes SampleFrameTags(int frame);
// One frame of the parse benchmark: the sample frame, and every 8th frame a
// new bitmap with a shape for it: a JPEG with an alpha plane, or, when
// lossless, 32 x 32 noisy pixels that the parser inflates itself.
Bytes BenchFrameTags(int frame, std::mt19937& rng, bool lossless);

}  // namespace swftest
