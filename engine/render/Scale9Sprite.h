#pragma once
// Nine-slice sprite: a texture rectangle whose corners keep their size while the edges stretch
// along one axis and the centre along both. Cap insets give the stretchable centre in image pixels
// relative to the rectangle's origin (top left).
#include <string>

#include "engine/base/Types.h"
#include "engine/nodes/ColorOpacity.h"
#include "engine/nodes/Node.h"

namespace engine {

class Texture2D;

class Scale9Sprite : public Node, public ColorOpacity {
public:
    static Scale9Sprite* create();
    // A zero rect takes the whole image. Null when the image cannot be loaded.
    static Scale9Sprite* create(const std::string& file, const Rect& rect, const Rect& capInsets);

    Scale9Sprite();
    ~Scale9Sprite() override;
    // No image: draws nothing.
    bool init() override;
    // Keeps a content size set before, else takes the rectangle's. False (nothing changed) when
    // the image cannot be loaded.
    virtual bool initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets);

    void setCapInsets(const Rect& capInsets) { capInsets_ = capInsets; }
    const Rect& getCapInsets() const { return capInsets_; }
    void setContentSize(const Size& size) override;
    Texture2D* getTexture() const { return texture_; }
    const Rect& getTextureRect() const { return rect_; }

    void setColor(const Color3B& color) override { color_ = color; }
    const Color3B& getColor() const override { return color_; }
    void setOpacity(uint8_t opacity) override { opacity_ = opacity; }
    uint8_t getOpacity() const override { return opacity_; }
    void setOpacityModifyRGB(bool modify) override { opacityModifyRGB_ = modify; }
    bool isOpacityModifyRGB() const override { return opacityModifyRGB_; }
    void setBlendFunc(const BlendFunc& blend) { blendFunc_ = blend; }
    const BlendFunc& getBlendFunc() const { return blendFunc_; }

    void draw() override;

private:
    Texture2D* texture_ = nullptr;
    Rect rect_;
    Rect capInsets_;
    bool sizeSet_ = false;
    Color3B color_;
    uint8_t opacity_ = 255;
    bool opacityModifyRGB_ = false;
    BlendFunc blendFunc_{0x0302, 0x0303};
};

}  // namespace engine
