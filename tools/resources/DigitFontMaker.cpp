#include "DigitFontMaker.h"

#include <algorithm>

#include "Canvas.h"
#include "assets/ImageWriter.h"

namespace zolt::resources {

namespace {

std::string fontName(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name.substr(0, name.rfind('.'));
}

std::string sheetName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

DigitFont makeDigitFont(const ManifestEntry& e, TextPainter& text) {
    const std::string name = fontName(e.path);
    const int h = e.height;
    Colour fill, outline;
    bool namedOutline = false;
    Manifest::digitColours(name, fill, outline, namedOutline);
    const bool outlined = outline.a != 0;
    const int stroke = !outlined ? 0 : namedOutline ? std::max(1, h / 16) : std::max(1, h / 40);
    // The em is the glyph height; digits reach about three quarters of it above the baseline.
    const int px = h;
    const int baseline = std::min(h - 1, static_cast<int>(h * 0.86f));

    const char glyphs[11] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', ','};
    int widths[11];
    int sheetWidth = 0;
    for (int g = 0; g < 11; ++g) {
        widths[g] = text.advance(glyphs[g], px) + 2 * stroke;
        if (widths[g] <= 2 * stroke) widths[g] = std::max(1, h / 2);
        sheetWidth += widths[g];
    }

    Canvas sheet(sheetWidth, h, Colour{0, 0, 0, 0});
    std::string frames;
    int x = 0;
    for (int g = 0; g < 11; ++g) {
        const std::string glyph(1, glyphs[g]);
        const int gx = x + stroke;
        if (outlined) {
            for (int dy = -stroke; dy <= stroke; ++dy)
                for (int dx = -stroke; dx <= stroke; ++dx)
                    if (dx != 0 || dy != 0) text.draw(sheet, glyph, px, gx + dx, baseline + dy, outline);
        }
        text.draw(sheet, glyph, px, gx, baseline, fill);
        const std::string w = std::to_string(widths[g]), hs = std::to_string(h);
        frames += "<key>" + name + "_" + std::to_string(g) + ".png</key><dict>";
        frames += "<key>frame</key><string>{{" + std::to_string(x) + ",0},{" + w + "," + hs + "}}</string>";
        frames += "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>";
        frames += "<key>sourceColorRect</key><string>{{0,0},{" + w + "," + hs + "}}</string>";
        frames += "<key>sourceSize</key><string>{" + w + "," + hs + "}</string></dict>\n";
        x += widths[g];
    }

    DigitFont out;
    out.png = zolt::assets::encodePng(sheet.pixels(), sheet.width(), sheet.height(), true);
    out.plist =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
        "version=\"1.0\"><dict>\n<key>frames</key><dict>\n" +
        frames + "</dict>\n<key>metadata</key><dict><key>format</key><integer>2</integer>" +
        "<key>realTextureFileName</key><string>" + sheetName(e.path) + "</string>" +
        "<key>size</key><string>{" + std::to_string(sheetWidth) + "," + std::to_string(h) +
        "}</string><key>textureFileName</key><string>" + sheetName(e.path) + "</string></dict>\n" +
        "</dict></plist>\n";
    return out;
}

}  // namespace zolt::resources
