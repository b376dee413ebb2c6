#pragma once
// The base of every modal dialog: a framed box centred on the design screen, an optional
// full-screen background, and a touch rule that swallows every touch outside the box (enlarged
// by 40 points to the right and top) unless it falls into one of the pass-through rectangles.
// A screen adds the popup as a child of one of its full-screen layers, at the origin.

#include <cstdint>
#include <functional>

#include "engine/nodes/Layer.h"
#include "foundation/Containers.h"

namespace engine {
class Menu;
}
class CommonBoxNode;

class PopUp : public engine::Layer {
public:
    // Touches outside the box that fall into one of these (world coordinates) are not
    // swallowed; widgets placed inside the popup may append their own area.
    bc::list<engine::Rect> pass_through_rects;

    PopUp();

    // Full-screen background "back_normal.jpg", then initWithoutBg.
    bool init() override;
    // The box at the stored size (BoxType 0), centred on the screen, then AddButtons; false when
    // the box cannot be made.
    virtual bool initWithoutBg();

    // Sizes the popup and its box; centred puts the box's centre at (320, 480).
    void SetPopUpSize(unsigned width, unsigned height, bool center);
    unsigned width() const { return width_; }
    unsigned height() const { return height_; }
    // The box that holds the popup's content, null before initWithoutBg.
    CommonBoxNode* box() const { return box_; }

    // While in the scene graph and touch-enabled: a targeted handler ahead of every menu, with
    // swallowing. Switching touch off unregisters it.
    void registerWithTouchDispatcher() override;
    // Claims (and so swallows) a touch outside the accepting rectangle and the pass-through
    // rectangles; leaves every other touch to the menus.
    bool touchBegan(engine::Touch* touch, engine::Event* event) override;

protected:
    // The buttons of the box, added each time initWithoutBg builds a box: none here; the button
    // bases rebuild theirs with RebuildBoxButton.
    virtual void AddButtons() {}
    // The button step: the menu held in slot leaves its parent (whichever box holds it) with
    // clean-up, then the menu from build (a virtual CreateXBtn, which makes its button from a
    // look row with MakeButtonMenu) is stored in slot and added to the current box.
    void RebuildBoxButton(engine::Menu*& slot, const std::function<engine::Menu*()>& build);

    CommonBoxNode* box_ = nullptr;  // child of the popup
    unsigned width_ = 618;
    unsigned height_ = 663;
};
