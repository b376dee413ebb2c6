#pragma once
// The framed, stretchable box of popups, panels and list backgrounds: a nine-slice sprite made
// from one of five frame images, each with a fixed texture rectangle and cap insets (image
// pixels from the top-left), so a box of any size keeps its corners and edges unstretched.

#include "engine/render/Scale9Sprite.h"

enum BoxType {
    BOX_TYPE_DEFAULT = 0,  // the popup body
    BOX_TYPE_INNER = 1,
    BOX_TYPE_INNER_ROUND = 2,
    BOX_TYPE_INNER_WHITE = 3,
    BOX_TYPE_INNER_ALL_WHITE = 4,
};

constexpr int kBoxTypeCount = 5;

// The frame of a type, or null for a value outside 0..4.
const char* GetCommonBoxResName(BoxType type);
// The frame's texture rectangle and its stretchable centre; empty rectangles outside 0..4.
engine::Rect GetCommonBoxRect(BoxType type);
engine::Rect GetCommonBoxCapInsets(BoxType type);

class CommonBoxNode : public engine::Scale9Sprite {
public:
    // A box without an image until SetType runs.
    static CommonBoxNode* create();
    static CommonBoxNode* create(BoxType type);
    static CommonBoxNode* create(BoxType type, float width, float height);

    // Anchor (0.5, 0.5) at the centre of the design screen, no image.
    bool init() override;
    // Takes the frame of the type; may be called again to change the frame. A type outside 0..4
    // leaves the box as it was (no image for a new box).
    void SetType(BoxType type);
};
