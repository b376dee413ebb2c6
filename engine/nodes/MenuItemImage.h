#pragma once
// Menu items built from image files and from text.

#include <string>

#include "engine/nodes/MenuItem.h"

namespace engine {

// Images from files (the normal one sets the size); a file that cannot be read leaves its
// image empty, so the item has no size until an image is set.
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create();
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 Ref* target = nullptr, MenuSelector selector = nullptr);
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, Ref* target, MenuSelector selector);
    bool init() override;
    virtual bool initWithNormalImage(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, Ref* target, MenuSelector selector);
};

// A label in the default font (size 32 unless changed).
class MenuItemFont : public MenuItemLabel {
public:
    static MenuItemFont* create(const std::string& text, Ref* target = nullptr,
                                MenuSelector selector = nullptr);
    virtual bool initWithString(const std::string& text, Ref* target, MenuSelector selector);

    static void setFontSize(float size);
    static float fontSize();
    static void setFontName(const std::string& name);
    static const std::string& fontName();
};

}  // namespace engine
