#include "support/swf/SwfCorpus.h"

namespace swftest {

Bytes SampleFrameTags(int frame) {
  return Concat({Tag(43, {'f', static_cast<uint8_t>('0' + frame % 10), 0}), ShowFrameTag()});
}

Bytes BenchFrameTags(int frame, std::mt19937& rng) {
  Bytes noise(256);
  for (uint8_t& b : noise) b = static_cast<uint8_t>(rng() & 0x0F);  // about half-compressible
  return Concat({Tag(12, noise, true), SampleFrameTags(frame)});
}

std::vector<CorpusFile> CorpusFiles() {
  Header h;
  Bytes frames = Concat({Tag(69, {0x08, 0, 0, 0}), Tag(9, {0xFF, 0x80, 0x00}), SampleFrameTags(0),
                         Tag(8, Bytes(20, 0)), SampleFrameTags(1), Tag(12, Bytes(64, 0x40), true), EndTag()});
  std::vector<CorpusFile> files;
  files.push_back({"plain.swf", PlainFile(h, frames)});
  files.push_back({"compressed.swf", CompressedFile(h, frames)});
  files.push_back({"no_end.swf", PlainFile(h, Concat({ShowFrameTag(), ShowFrameTag()}))});
  return files;
}

}  // namespace swftest
