#pragma once
// Placeholder animations: a compressed SWF file whose stage holds one lossless bitmap of the stage
// size (a see-through flat colour with the name drawn) in a bitmap-filled shape at depth 1, and a bar
// along the bottom at depth 2, an opaque bitmap in a bitmap-filled shape too, whose x scale grows
// from 1/FRAMES to 1 over the frames, so a screenshot shows how far the animation has played.
#include <cstdint>
#include <vector>

#include "Manifest.h"
#include "TextPainter.h"

namespace zolt::resources {

// Character ids and depths of the placeholder movie.
constexpr uint16_t kSwfBitmapId = 1;
constexpr uint16_t kSwfPictureShapeId = 2;
constexpr uint16_t kSwfBarShapeId = 3;
constexpr uint16_t kSwfBarBitmapId = 4;
constexpr uint16_t kSwfPictureDepth = 1;
constexpr uint16_t kSwfBarDepth = 2;

std::vector<uint8_t> makeSwf(const ManifestEntry& e, TextPainter& text);

}  // namespace zolt::resources
