// Image bytes from files: detection by signature, then PNG or JPEG decoding, also with the
// format forced the way callers name it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/render/ImageDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Smaller than a texture limit so that each input stays fast.
    engine::setMaxImageSize(1024);
    for (engine::ImageFormat f : {engine::ImageFormat::Auto, engine::ImageFormat::Png, engine::ImageFormat::Jpeg}) {
        engine::DecodedImage img;
        std::string err;
        if (engine::decodeImage(data, size, f, img, err)) {
            if (img.pixels.size() != static_cast<size_t>(img.width) * img.height * 4) __builtin_trap();
        }
    }
    return 0;
}
