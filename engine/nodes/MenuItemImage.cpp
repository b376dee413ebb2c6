/*
 * Builds menu items from image files or from text in two steps: a static create allocates the item
 * and calls an init function, which makes the sprites or label and passes them to the base class.
 * The font size and name are file-level state shared by the text items and read when each one is
 * initialised.
 */
#include "engine/nodes/MenuItemImage.h"

#include "engine/render/Sprite.h"
#include "engine/text/Label.h"

namespace engine {

namespace {
float g_fontSize = 32;
std::string& fontNameStorage() {
    // Allocated once and not freed, so the string stays usable while other statics are destroyed
    // at exit.
    static auto* name = new std::string();  // "" selects the default font
    return *name;
}

Sprite* spriteOrNull(const std::string& file) {
    return file.empty() ? nullptr : Sprite::create(file);
}
}  // namespace

MenuItemImage* MenuItemImage::create() {
    auto* item = new MenuItemImage();
    if (!item->init()) {
        // Deleted directly, because the item has not been handed to autorelease yet.
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     Ref* target, MenuSelector selector) {
    return create(normalFile, selectedFile, "", target, selector);
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, Ref* target, MenuSelector selector) {
    auto* item = new MenuItemImage();
    if (!item->initWithNormalImage(normalFile, selectedFile, disabledFile, target, selector)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItemImage::init() {
    return initWithNormalSprite(nullptr, nullptr, nullptr, nullptr, nullptr);
}

bool MenuItemImage::initWithNormalImage(const std::string& normalFile, const std::string& selectedFile,
                                        const std::string& disabledFile, Ref* target, MenuSelector selector) {
    // A null sprite is passed on unchecked, so success rests on initWithNormalSprite alone.
    return initWithNormalSprite(spriteOrNull(normalFile), spriteOrNull(selectedFile),
                                spriteOrNull(disabledFile), target, selector);
}

MenuItemFont* MenuItemFont::create(const std::string& text, Ref* target, MenuSelector selector) {
    auto* item = new MenuItemFont();
    if (!item->initWithString(text, target, selector)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItemFont::initWithString(const std::string& text, Ref* target, MenuSelector selector) {
    Label* label = Label::create(text, fontNameStorage(), g_fontSize);
    return label && initWithLabel(label, target, selector);
}

// Takes effect for items initialised afterwards; labels already made are not touched here.
void MenuItemFont::setFontSize(float size) {
    g_fontSize = size;
}
float MenuItemFont::fontSize() {
    return g_fontSize;
}
void MenuItemFont::setFontName(const std::string& name) {
    fontNameStorage() = name;
}
// Refers to the live storage, so a later setFontName changes what the holder sees.
const std::string& MenuItemFont::fontName() {
    return fontNameStorage();
}

}  // namespace engine
