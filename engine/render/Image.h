#pragma once
// A decoded image: RGBA8888 pixels from PNG or JPEG bytes or a file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "engine/render/ImageDecoder.h"

namespace engine {

class Image : public Ref {
public:
    using Format = ImageFormat;

    Image() = default;
    // Format Auto detects PNG, JPEG or TIFF (refused) by signature. False on any bad input.
    bool initWithImageData(const void* data, size_t length, Format format = Format::Auto);
    // A resource name or full path.
    bool initWithImageFile(const std::string& path, Format format = Format::Auto);

    int getWidth() const { return image_.width; }
    int getHeight() const { return image_.height; }
    const uint8_t* getData() const { return image_.pixels.empty() ? nullptr : image_.pixels.data(); }
    size_t getDataLen() const { return image_.pixels.size(); }
    bool hasAlpha() const { return image_.hasAlpha; }
    bool isPremultipliedAlpha() const { return image_.premultiplied; }

private:
    DecodedImage image_;
};

}  // namespace engine
