#pragma once

#include <random>
#include <string>
#include <vector>

#include "support/swf/SwfWriter.h"

namespace swftest {

// Small whole files that reach every tag parser; the fuzz seed corpus and the
// benchmark are built from them.
struct CorpusFile {
  std::string name;
  Bytes bytes;
};
std::vector<CorpusFile> CorpusFiles();

// The tags of one frame of a typical animation.
Bytes SampleFrameTags(int frame);
// One frame of the parse benchmark: the sample frame plus tags with
// incompressible bodies, so that the file inflates to a realistic ratio.
Bytes BenchFrameTags(int frame, std::mt19937& rng);

}  // namespace swftest
