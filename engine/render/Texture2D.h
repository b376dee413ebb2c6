#pragma once
// A 2D texture. Its size is known without GL; pixels go to GL when a context exists, at
// creation or at first use, with linear filtering, clamp-to-edge and no mipmaps.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

class Image;

enum class PixelFormat { RGBA8888, A8 };

class Texture2D : public Ref {
public:
    Texture2D() = default;
    ~Texture2D() override;

    // Rows top to bottom, tightly packed. False for missing data or a size of 0 or above the
    // maximum texture size.
    bool initWithData(const void* data, PixelFormat format, int pixelsWide, int pixelsHigh,
                      const Size& contentSize);
    bool initWithImage(Image* image);

    // The GL name, uploading pending pixels first; 0 without a context or before a reload
    // after the context was lost.
    unsigned getName();
    // Has a GL name valid in the current context.
    bool isLoaded() const;

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    const Size& getContentSize() const { return contentSize_; }
    PixelFormat getPixelFormat() const { return format_; }
    bool hasPremultipliedAlpha() const { return premultiplied_; }
    const std::string& getPath() const { return path_; }
    void setPath(const std::string& path) { path_ = path; }

private:
    bool setPixels(const uint8_t* data, PixelFormat format, int w, int h, const Size& contentSize,
                   bool premultiplied);
    void deleteName();
    void upload(const uint8_t* data);

    unsigned name_ = 0;
    unsigned long generation_ = 0;
    int width_ = 0;
    int height_ = 0;
    Size contentSize_;
    PixelFormat format_ = PixelFormat::RGBA8888;
    bool premultiplied_ = false;
    std::string path_;
    std::vector<uint8_t> pending_;  // pixels waiting for a context
};

}  // namespace engine
