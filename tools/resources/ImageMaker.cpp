/*
 * Paints the picture of one manifest entry and encodes it as JPEG or PNG. paintImage fills the
 * canvas with the base colour, then adds the frame borders, the cut rectangles and the text in
 * that order, so later steps lie over earlier ones. makeImage runs it and passes the pixels to the
 * encoder. An entry without its own colour gets one derived from its path through nameHash and
 * colourForName, so no state is kept between calls.
 */
#include "ImageMaker.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "assets/ImageWriter.h"

namespace zolt::resources {

namespace {

constexpr int kMaxNamePx = 64;

bool isJpeg(const std::string& path) {
    std::string ext = path.substr(path.rfind('.') + 1);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == "jpg" || ext == "jpeg";
}

// The four strips meet without overlapping, since the side strips are only as high as the centre.
// With a 100x60 canvas and inset 10,10,80,40, the top and bottom strips are 100x10 and the left
// and right ones 10x40.
void paintFrame(Canvas& canvas, const PixelRect& inset, Colour base) {
    const Colour border = shade(base, 0.7f);
    const Colour line = shade(base, 0.35f);
    const int w = canvas.width(), h = canvas.height();
    // Everything outside the centre is border; the centre keeps the base colour.
    canvas.fillRect(0, 0, w, inset.y, border);
    canvas.fillRect(0, inset.y + inset.height, w, h - inset.y - inset.height, border);
    canvas.fillRect(0, inset.y, inset.x, inset.height, border);
    canvas.fillRect(inset.x + inset.width, inset.y, w - inset.x - inset.width, inset.height, border);
    canvas.strokeRect(0, 0, w, h, std::max(1, std::min(w, h) / 40), line);
    canvas.strokeRect(inset.x - 1, inset.y - 1, inset.width + 2, inset.height + 2, 1, line);
}

}  // namespace

uint32_t nameHash(const std::string& text) {
    uint32_t h = 2166136261u;
    // Reading the bytes as unsigned keeps the hash the same for non-ASCII names whether the
    // platform's char is signed or not.
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

Colour colourForName(const std::string& name) {
    // Hue from the hash, fixed saturation and value: light enough for black text.
    const uint32_t h = nameHash(name);
    const float hue = static_cast<float>(h % 360);
    const float s = 0.45f, v = 0.92f;
    // HSV to RGB conversion: c is the spread between the strongest and weakest channel, x the
    // middle channel, and m below lifts all three. Hue 200 gives hp 3.33, so case 3 with x =
    // 0.276, and the result is 129, 199, 235.
    const float c = v * s;
    const float hp = hue / 60.0f;
    const float x =
        c * (1 - std::abs(static_cast<float>(static_cast<int>(hp) % 2) + (hp - static_cast<int>(hp)) - 1));
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(hp)) {
        case 0:
            r = c, g = x;
            break;
        case 1:
            r = x, g = c;
            break;
        case 2:
            g = c, b = x;
            break;
        case 3:
            g = x, b = c;
            break;
        case 4:
            r = x, b = c;
            break;
        default:
            r = c, b = x;
            break;
    }
    const float m = v - c;
    auto to8 = [&](float f) {
        return static_cast<uint8_t>(std::clamp((f + m) * 255.0f + 0.5f, 0.0f, 255.0f));
    };
    return {to8(r), to8(g), to8(b), 255};
}

Canvas paintImage(const ManifestEntry& e, TextPainter& text) {
    const Colour base = e.hasColour ? e.colour : colourForName(e.path);
    Canvas canvas(e.width, e.height, base);
    const Colour ink = contrastingColour(base);
    if (e.hasFrame) paintFrame(canvas, e.frame, base);
    for (size_t i = 0; i < e.rects.size(); ++i) {
        const PixelRect& r = e.rects[i].rect;
        // Alternate shades tell neighbouring cuts (a button and its pressed state) apart.
        const Colour fill = shade(base, i % 2 == 0 ? 1.0f : 0.8f);
        canvas.fillRect(r.x, r.y, r.width, r.height, fill);
        canvas.strokeRect(r.x, r.y, r.width, r.height, std::max(1, std::min(r.width, r.height) / 30),
                          contrastingColour(fill));
        if (!e.plain && !e.rects[i].label.empty())
            text.drawFitted(canvas, e.rects[i].label, {r.x + 2, r.y + 2, r.width - 4, r.height - 4},
                            contrastingColour(fill), kMaxNamePx);
    }
    // The path is drawn only on pictures without cuts; a picture with cuts carries just their
    // labels.
    if (!e.plain && e.rects.empty()) {
        PixelRect box{0, 0, e.width, e.height};
        // A box's name sits in its top left corner, which is drawn unstretched.
        if (e.hasFrame) box = {2, 2, e.frame.x - 4, e.frame.y - 4};
        text.drawFitted(canvas, e.path, box, ink, kMaxNamePx);
    }
    return canvas;
}

std::vector<uint8_t> makeImage(const ManifestEntry& e, TextPainter& text) {
    Canvas canvas = paintImage(e, text);
    if (isJpeg(e.path)) return zolt::assets::encodeJpeg(canvas.pixels(), canvas.width(), canvas.height(), 90);
    return zolt::assets::encodePng(canvas.pixels(), canvas.width(), canvas.height(), !canvas.opaque());
}

}  // namespace zolt::resources
