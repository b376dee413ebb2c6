#pragma once
// Layers: window-sized nodes whose position places their origin (the anchor is only the pivot).

#include <cstdint>

#include "engine/nodes/ColorOpacity.h"
#include "engine/nodes/Node.h"

namespace engine {

class Layer : public Node {
public:
    static Layer* create();
    Layer();
    bool init() override;
};

// A solid rectangle of one colour and opacity.
class LayerColor : public Layer, public ColorOpacity {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);

    void setColor(const Color3B& color) override { color_ = color; }
    const Color3B& getColor() const override { return color_; }
    void setOpacity(uint8_t opacity) override { opacity_ = opacity; }
    uint8_t getOpacity() const override { return opacity_; }
    void setOpacityModifyRGB(bool) override {}
    bool isOpacityModifyRGB() const override { return false; }
    void setBlendFunc(const BlendFunc& blend) { blendFunc_ = blend; }
    const BlendFunc& getBlendFunc() const { return blendFunc_; }

    // The four corners (bottom left, bottom right, top left, top right) with the colour applied,
    // as a drawing back end consumes them.
    void getSquare(Point corners[4], Color4B& color) const;

    void draw() override;
    // Drawing back ends install how a colour layer is drawn (the engine core has no GL).
    using DrawFunction = void (*)(LayerColor* layer);
    static void setDrawFunction(DrawFunction function);

protected:
    Color3B color_;
    uint8_t opacity_ = 255;
    BlendFunc blendFunc_{0x0302, 0x0303};  // SRC_ALPHA, ONE_MINUS_SRC_ALPHA
};

}  // namespace engine
