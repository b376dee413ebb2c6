/*
 * Creates menu buttons from optional image files and adds a click sound to their activation. A
 * file that gives no sprite leaves its image unset, and the button is still returned.
 */
#include "widgets/CommonButton.h"

#include "engine/render/Sprite.h"
#include "shell/SoundSystem.h"

CommonButton* CommonButton::create() {
    return engine::createDefault<CommonButton>();
}

CommonButton* CommonButton::create(const char* file) {
    CommonButton* button = create();
    // With a null file the caller gets a button without images, not null.
    if (!button || !file) return button;
    if (engine::Sprite* normal = engine::Sprite::create(file)) button->setNormalImage(normal);
    // A second sprite is made from the same file because a node can have only one parent.
    if (engine::Sprite* selected = engine::Sprite::create(file)) button->setSelectedImage(selected);
    return button;
}

CommonButton* CommonButton::create(const char* normal, const char* selected, engine::Ref* target,
                                   engine::MenuSelector selector) {
    CommonButton* button = create();
    if (!button) return nullptr;
    if (normal) {
        if (engine::Sprite* image = engine::Sprite::create(normal)) button->setNormalImage(image);
    }
    if (selected) {
        if (engine::Sprite* image = engine::Sprite::create(selected)) button->setSelectedImage(image);
    }
    button->setTarget(target, selector);
    return button;
}

void CommonButton::activate() {
    // The menu keeps this item alive through the activation, so the sound may follow a
    // selector that removed the item's popup.
    MenuItemImage::activate();
    SoundSystem::PlaySoundEffectButton();
}
