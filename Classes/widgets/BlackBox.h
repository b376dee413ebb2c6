#pragma once
// A full-screen box that can swallow every touch and shows its red cover only inside a focus
// rectangle. While it has no focus rectangle it draws without clipping.

#include "engine/base/Types.h"
#include "engine/input/TouchDelegate.h"
#include "engine/nodes/Node.h"
#include "foundation/Containers.h"

class BlackBox : public engine::Node, public engine::TargetedTouchDelegate {
public:
    static BlackBox* create();
    static BlackBox* create(unsigned width, unsigned height);
    // Full screen (640 x 960, centred at (320, 480)) with the red cover.
    bool init() override;
    // init, then the given size.
    bool initWithSize(unsigned width, unsigned height);
    // Claims, and so swallows, a touch exactly when touch block is on.
    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    void onEnter() override;
    void onExit() override;
    void visit() override;

    void setTouchBlock(bool block) { touchBlock_ = block; }
    bool isTouchBlock() const { return touchBlock_; }
    void SetFocusArea(const engine::Rect& area);
    void AppendFocusArea(const engine::Rect& area);
    void SetFocusAreas(const bc::list<engine::Rect>& areas);
    void Clear();
    const bc::list<engine::Rect>& focusAreas() const { return focusAreas_; }

private:
    bc::list<engine::Rect> focusAreas_;
    bool touchBlock_ = false;
};
