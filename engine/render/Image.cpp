/*
 * Fills image_ from bytes in memory or from a resource file, with decodeImage doing the work on
 * both paths and failures to decode being logged.
 */
#include "engine/render/Image.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/render/ResourceFile.h"

namespace engine {

bool Image::initWithImageData(const void* data, size_t length, Format format) {
    std::string err;
    if (!decodeImage(static_cast<const uint8_t*>(data), length, format, image_, err)) {
        log("image not decoded: %s", err.c_str());
        return false;
    }
    return true;
}

bool Image::initWithImageFile(const std::string& path, Format format) {
    std::vector<uint8_t> bytes;
    const std::string full = resourceFullPath(path);
    // A failed read returns before decodeImage, so image_ keeps its former content; a failed
    // decode leaves it empty.
    if (!readResourceFile(full, bytes)) return false;
    std::string err;
    if (!decodeImage(bytes.data(), bytes.size(), format, image_, err)) {
        log("image %s not decoded: %s", full.c_str(), err.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
