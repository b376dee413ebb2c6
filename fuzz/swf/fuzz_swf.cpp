#include <cstddef>
#include <cstdint>
#include <vector>

#include "SwfParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1u << 20) return 0;
  // The parser takes a mutable buffer (it does not write to it).
  std::vector<unsigned char> bytes(data, data + size);
  SwfData* swf = SwfParser::Parse(bytes.data(), static_cast<unsigned int>(bytes.size()));
  delete swf;
  return 0;
}
