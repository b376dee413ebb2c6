#pragma once
// Writes number fonts for tests: "number_layer/<font>.png", one row of 11 glyphs of the given
// widths (glyph g filled with kGlyphColors[g]) and its frame list "<font>_<g>.png".
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/ImageWriter.h"

namespace zolt::test {

using GlyphWidths = std::array<int, 11>;

inline assets::Rgba glyphColor(int g) {
    return {static_cast<uint8_t>(20 * g + 10), static_cast<uint8_t>(250 - 20 * g), 128, 255};
}

// root ends with "/".
inline bool writeDigitFont(const std::string& root, const std::string& font, const GlyphWidths& widths,
                           int height) {
    int total = 0;
    for (int w : widths) total += w;
    std::vector<uint8_t> pixels(static_cast<size_t>(total) * height * 4);
    std::string frames;
    int x = 0;
    for (int g = 0; g < 11; ++g) {
        const assets::Rgba c = glyphColor(g);
        for (int row = 0; row < height; ++row) {
            for (int col = x; col < x + widths[g]; ++col) {
                uint8_t* p = &pixels[(static_cast<size_t>(row) * total + col) * 4];
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
                p[3] = c.a;
            }
        }
        frames += "<key>" + font + "_" + std::to_string(g) + ".png</key><dict><key>frame</key><string>{{" +
                  std::to_string(x) + ",0},{" + std::to_string(widths[g]) + "," + std::to_string(height) +
                  "}}</string><key>rotated</key><false/></dict>";
        x += widths[g];
    }
    const std::string plist =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>" +
        frames +
        "</dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>";
    const std::string dir = root + "number_layer/";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return false;
    return assets::writeFile(dir + font + ".png", assets::encodePng(pixels, total, height)) &&
           assets::writeFile(dir + font + ".plist", plist);
}

// Widths 10 + g for digit g and 6 for the separator: every glyph tells itself by its width.
inline GlyphWidths distinctWidths() {
    return {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 6};
}

}  // namespace zolt::test
