#pragma once
// Frame lists: a sheet of equal cells, each a flat cell with its frame name drawn on it, and the
// frame list (the digit fonts' format) that names and cuts them.
#include <cstdint>
#include <string>
#include <vector>

#include "Manifest.h"
#include "TextPainter.h"

namespace zolt::resources {

struct FrameList {
    std::string plist;
    std::vector<uint8_t> png;
};

FrameList makeFrameList(const ManifestEntry& e, TextPainter& text);

}  // namespace zolt::resources
