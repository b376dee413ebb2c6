#include "Canvas.h"

#include <algorithm>

namespace zolt::resources {

Canvas::Canvas(int width, int height, Colour fill)
    : width_(width), height_(height), pixels_(zolt::assets::solidPixels(width, height, fill)) {}

Colour Canvas::pixel(int x, int y) const {
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

bool Canvas::opaque() const {
    for (size_t i = 3; i < pixels_.size(); i += 4)
        if (pixels_[i] != 255) return false;
    return true;
}

void Canvas::fillRect(int x, int y, int w, int h, Colour c) {
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(width_, x + w), y1 = std::min(height_, y + h);
    for (int py = y0; py < y1; ++py) {
        uint8_t* p = &pixels_[(static_cast<size_t>(py) * width_ + x0) * 4];
        for (int px = x0; px < x1; ++px, p += 4) {
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
}

void Canvas::strokeRect(int x, int y, int w, int h, int thickness, Colour c) {
    const int t = std::min({thickness, w / 2, h / 2});
    if (t <= 0) return;
    fillRect(x, y, w, t, c);
    fillRect(x, y + h - t, w, t, c);
    fillRect(x, y + t, t, h - 2 * t, c);
    fillRect(x + w - t, y + t, t, h - 2 * t, c);
}

void Canvas::blend(int x, int y, Colour c, uint8_t coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage == 0) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    const float sa = c.a / 255.0f * coverage / 255.0f;
    const float da = p[3] / 255.0f;
    const float oa = sa + da * (1 - sa);
    if (oa <= 0) return;
    const uint8_t src[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i) {
        const float v = (src[i] * sa + p[i] * da * (1 - sa)) / oa;
        p[i] = static_cast<uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f));
    }
    p[3] = static_cast<uint8_t>(std::clamp(oa * 255.0f + 0.5f, 0.0f, 255.0f));
}

std::vector<uint8_t> Canvas::premultipliedArgb() const {
    std::vector<uint8_t> out(pixels_.size());
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        const unsigned a = pixels_[i + 3];
        out[i] = static_cast<uint8_t>(a);
        for (int k = 0; k < 3; ++k) out[i + 1 + k] = static_cast<uint8_t>((pixels_[i + k] * a + 127) / 255);
    }
    return out;
}

Colour contrastingColour(Colour c) {
    const float luminance = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    return luminance > 140 ? Colour{0, 0, 0, 255} : Colour{255, 255, 255, 255};
}

Colour shade(Colour c, float factor) {
    auto channel = [&](uint8_t v) {
        float out = factor <= 1 ? v * factor : v + (255 - v) * (factor - 1);
        return static_cast<uint8_t>(std::clamp(out + 0.5f, 0.0f, 255.0f));
    };
    return {channel(c.r), channel(c.g), channel(c.b), c.a};
}

}  // namespace zolt::resources
