#pragma once
// An RGBA8888 picture (rows top to bottom, straight alpha) to paint placeholders on.
#include <cstdint>
#include <vector>

#include "Manifest.h"

namespace zolt::resources {

class Canvas {
public:
    Canvas(int width, int height, Colour fill);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    Colour pixel(int x, int y) const;
    bool opaque() const;

    // Replaces the pixels of the rectangle (clipped to the picture).
    void fillRect(int x, int y, int w, int h, Colour c);
    // A border of the given thickness inside the rectangle.
    void strokeRect(int x, int y, int w, int h, int thickness, Colour c);
    // Paints c over the pixel with the given coverage (0 to 255).
    void blend(int x, int y, Colour c, uint8_t coverage);

    // The pixels as premultiplied ARGB, the order of SWF lossless bitmaps.
    std::vector<uint8_t> premultipliedArgb() const;

private:
    int width_, height_;
    std::vector<uint8_t> pixels_;
};

// Black or white, whichever reads better on c.
Colour contrastingColour(Colour c);
// c with its RGB scaled by factor (below 1 darker, above 1 lighter toward white).
Colour shade(Colour c, float factor);

}  // namespace zolt::resources
