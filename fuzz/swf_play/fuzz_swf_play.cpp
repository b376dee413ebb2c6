#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "SwfParser.h"
#include "support/swf/NullSwfPlayer.h"

// Each input is played twice over the same data (the second play finds it
// prepared), looping and not, one frame at a time and several at once.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1u << 20) return 0;
  std::vector<unsigned char> bytes(data, data + size);
  std::unique_ptr<SwfData> swf(SwfParser::Parse(bytes.data(), static_cast<unsigned int>(bytes.size())));
  if (!swf) return 0;
  // A file may fan out without end in breadth; the budget stands for an
  // engine that runs out of nodes.
  constexpr size_t kNodeBudget = 20000;
  for (bool loop : {true, false}) {
    swftest::NullProcessor p(swf.get(), loop, kNodeBudget);
    if (!p.Init()) continue;
    for (int i = 0; i < 48; ++i) p.Update(static_cast<unsigned short>(i % 8 == 7 ? 5 : 1));
    p.Update(0xFFFF);
    p.Rewind();
  }
  return 0;
}
