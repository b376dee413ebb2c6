#pragma once
// Layers: window-sized nodes whose position places their origin (the anchor is only the pivot).

#include <cstdint>

#include "engine/input/TouchDelegate.h"
#include "engine/nodes/ColorOpacity.h"
#include "engine/nodes/Node.h"

namespace engine {

// Touch and keypad handling: a touch-enabled layer registers when it enters (before its
// children) and unregisters when it exits; switching while running acts at once.
class Layer : public Node, public TargetedTouchDelegate, public StandardTouchDelegate, public KeypadDelegate {
public:
    enum class TouchMode { AllAtOnce, OneByOne };

    static Layer* create();
    Layer();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // AllAtOnce (default): a standard handler; OneByOne: a targeted one at the touch priority
    // (default 0) with the swallow flag (default off).
    virtual void setTouchMode(TouchMode mode);
    TouchMode getTouchMode() const { return touchMode_; }
    virtual void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    virtual void setSwallowsTouches(bool swallows);
    bool isSwallowsTouches() const { return swallowsTouches_; }
    // Registers with the director's touch dispatcher as the mode says; overridable.
    virtual void registerWithTouchDispatcher();

    virtual void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypadEnabled_; }
    // Accelerometer input is not provided; this does nothing.
    virtual void setAccelerometerEnabled(bool) {}

    // The default touchBegan claims nothing.
    bool touchBegan(Touch* touch, Event* event) override;

protected:
    void unregisterTouch();
    void reregisterTouch();

    bool touchEnabled_ = false;
    TouchMode touchMode_ = TouchMode::AllAtOnce;
    int touchPriority_ = 0;
    bool swallowsTouches_ = false;
    bool keypadEnabled_ = false;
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
