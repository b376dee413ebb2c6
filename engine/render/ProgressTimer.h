#pragma once
// A bar that shows part of a sprite: on each axis the visible interval is
// (1 - rate) + rate * percentage / 100 of the sprite's size, centred on the midpoint and kept
// inside the sprite. Colour and opacity go to the sprite; the timer's children draw normally.
#include "engine/base/Types.h"
#include "engine/nodes/ColorOpacity.h"
#include "engine/nodes/Node.h"

namespace engine {

class Sprite;

class ProgressTimer : public Node, public ColorOpacity {
public:
    enum class Type { Bar };

    static ProgressTimer* create(Sprite* sprite);
    ProgressTimer();
    ~ProgressTimer() override;
    virtual bool initWithSprite(Sprite* sprite);

    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    void setMidpoint(const Point& midpoint);
    const Point& getMidpoint() const { return midpoint_; }
    void setBarChangeRate(const Point& rate);
    const Point& getBarChangeRate() const { return barChangeRate_; }
    // Clamped to 0..100.
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }
    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_; }
    // The visible part in the node's coordinates.
    Rect visibleRect() const;

    void setColor(const Color3B& color) override;
    const Color3B& getColor() const override;
    void setOpacity(uint8_t opacity) override;
    uint8_t getOpacity() const override;
    void setOpacityModifyRGB(bool modify) override;
    bool isOpacityModifyRGB() const override;

    void draw() override;

private:
    Type type_ = Type::Bar;
    Point midpoint_{0.5f, 0.5f};
    Point barChangeRate_{1, 1};
    float percentage_ = 0;
    Sprite* sprite_ = nullptr;
};

}  // namespace engine
