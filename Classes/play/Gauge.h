#pragma once
// A bar sprite that draws only its left part, in proportion to its percentage, through the GL
// scissor box.

#include "engine/render/Sprite.h"

class Gauge : public engine::Sprite {
public:
    // None when the image cannot be read.
    static Gauge* create(const char* file);
    void setPercentage(float percentage) { percentage_ = percentage; }
    float percentage() const { return percentage_; }
    // Adds the sprite as a child.
    void SetGaugeImage(engine::Sprite* sprite);
    void draw() override;
    // The scissor box of the current placement, in design points.
    engine::Rect ScissorBox();

private:
    float percentage_ = 0;
};
