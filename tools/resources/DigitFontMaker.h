#pragma once
// Digit fonts: a sheet of glyphs 0 to 9 and a comma (glyph 10) in one unrotated row, in the colours
// of the font's name, at the glyph height its name gives, and the frame list that cuts it.
#include <cstdint>
#include <string>
#include <vector>

#include "Manifest.h"
#include "TextPainter.h"

namespace zolt::resources {

struct DigitFont {
    std::vector<uint8_t> png;
    std::string plist;
};

DigitFont makeDigitFont(const ManifestEntry& e, TextPainter& text);

}  // namespace zolt::resources
