#pragma once

#include <cstdint>
#include <vector>

#include "SwfCharacterList.h"
#include "SwfImage.h"
#include "SwfStream.h"
#include "SwfTag.h"
#include "foundation/Containers.h"

// The file header as the player keeps it.
struct SwfHeader {
  bool compressed = false;
  uint8_t version = 0;
  uint32_t file_length = 0;
  uint16_t width = 0;   // frame RECT Xmax / 20, in pixels
  uint16_t height = 0;  // frame RECT Ymax / 20, in pixels
  FixedPoint2 frame_rate;
  uint16_t frame_count = 0;
};

// One parsed SWF file. Owns its tags and its images; the control-tag list and
// the character list point at tags of the tag list.
class SwfData {
 public:
  SwfData() {}
  ~SwfData();
  SwfData(const SwfData&) = delete;
  SwfData& operator=(const SwfData&) = delete;

  SwfHeader header;
  std::vector<SwfTag*> tags;
  bc::unordered_map<unsigned int, SwfImage*> images;
  bc::vector<SwfTag const*> control_tags;
  SwfCharacterList characters;
  bool prepared = false;
};
