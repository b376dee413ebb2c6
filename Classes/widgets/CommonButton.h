#pragma once
// The button of every menu in the game: a menu image item that also plays one of the three
// click sounds each time it is activated, after its selector has run.

#include "engine/nodes/MenuItemImage.h"

class CommonButton : public engine::MenuItemImage {
public:
    // No images, target or selector.
    static CommonButton* create();
    // The same file as the normal and the selected image, so a press does not change the look.
    static CommonButton* create(const char* file);
    // A null file leaves that image unset (images can be set later).
    static CommonButton* create(const char* normal, const char* selected, engine::Ref* target,
                                engine::MenuSelector selector);

    // The item's own activation (the target's selector), then the click sound.
    void activate() override;
};
