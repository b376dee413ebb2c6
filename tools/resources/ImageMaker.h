#pragma once
// Placeholder pictures: a flat colour with the file's name drawn on it, cut rectangles framed with
// their labels, the borders around a stretchable box's cap insets.
#include <cstdint>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Manifest.h"
#include "TextPainter.h"

namespace zolt::resources {

// A light colour picked from the name, the same on every run.
Colour colourForName(const std::string& name);
// FNV-1a of the text.
uint32_t nameHash(const std::string& text);

// The picture of an image line before encoding.
Canvas paintImage(const ManifestEntry& e, TextPainter& text);
// The encoded file: PNG (RGB when opaque) or JPEG, by the path's extension.
std::vector<uint8_t> makeImage(const ManifestEntry& e, TextPainter& text);

}  // namespace zolt::resources
