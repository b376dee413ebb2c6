#pragma once
// Encodes images in memory. Pixels are RGBA8888, rows top to bottom.
#include <cstdint>
#include <string>
#include <vector>

namespace zolt::assets {

struct Rgba {
    uint8_t r, g, b, a;
};

// width x height pixels of one colour.
std::vector<uint8_t> solidPixels(int width, int height, Rgba c);

// PNG with alpha (colour type RGBA) or without (RGB, alpha dropped).
std::vector<uint8_t> encodePng(const std::vector<uint8_t>& rgba, int width, int height,
                               bool withAlpha = true);
// Baseline JPEG of the RGB channels.
std::vector<uint8_t> encodeJpeg(const std::vector<uint8_t>& rgba, int width, int height, int quality = 95);

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes);
bool writeFile(const std::string& path, const std::string& text);

}  // namespace zolt::assets
