#pragma once
// Decodes PNG and JPEG bytes into RGBA8888 pixels. The format is taken from the signature
// unless the caller names it. Never throws; a bad or oversized image gives false and a reason.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class ImageFormat { Auto, Png, Jpeg, Tiff, RawData, Unknown };

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // RGBA8888, rows top to bottom
    bool hasAlpha = false;
    bool premultiplied = false;  // colour already multiplied by alpha
};

ImageFormat detectImageFormat(const uint8_t* data, size_t length);

// Largest accepted width or height. Follows the GL maximum texture size once a context reported
// it; 4096 before.
int maxImageSize();
void setMaxImageSize(int pixels);

// Decodes a PNG or JPEG. PNG with alpha comes back premultiplied; JPEG is opaque.
bool decodeImage(const uint8_t* data, size_t length, ImageFormat format, DecodedImage& out,
                 std::string& error);

// Writes RGBA8888 rows (top to bottom) as a PNG file.
bool writePngFile(const std::string& path, const uint8_t* rgba, int width, int height, std::string& error);

}  // namespace engine
