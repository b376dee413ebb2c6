#pragma once
// Menu items: touch areas that call a target's selector when a touch ends on them.

#include <vector>

#include "engine/base/ArgList.h"
#include "engine/nodes/ColorOpacity.h"
#include "engine/nodes/Node.h"

namespace engine {

class MenuItem : public Node, public ColorOpacity {
public:
    static MenuItem* create();
    static MenuItem* create(Ref* target, MenuSelector selector);
    MenuItem();
    ~MenuItem() override;
    virtual bool initWithTarget(Ref* target, MenuSelector selector);

    // The target is not retained, except while its selector runs.
    void setTarget(Ref* target, MenuSelector selector);
    Ref* getTarget() const { return target_; }
    // Calls the target's selector with this item; without a target it does nothing.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // The content rectangle placed by the anchor, in the parent's coordinates.
    Rect rect() const;

    void setColor(const Color3B& color) override;
    const Color3B& getColor() const override { return color_; }
    void setOpacity(uint8_t opacity) override;
    uint8_t getOpacity() const override { return opacity_; }
    void setOpacityModifyRGB(bool modify) override { opacityModifyRGB_ = modify; }
    bool isOpacityModifyRGB() const override { return opacityModifyRGB_; }

protected:
    // Items pass colour and opacity to their images or label.
    virtual void applyColor() {}

    Ref* target_ = nullptr;
    MenuSelector selector_ = nullptr;
    bool selected_ = false;
    bool enabled_ = true;
    Color3B color_;
    uint8_t opacity_ = 255;
    bool opacityModifyRGB_ = false;
};

// An item of up to three images (normal, selected, disabled). Images become the item's children
// with anchor (0, 0) at the position the caller gave them; the item's size is the normal
// image's.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Ref* target = nullptr,
                                  MenuSelector selector = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Ref* target,
                                  MenuSelector selector);
    virtual bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Ref* target,
                                      MenuSelector selector);

    virtual void setNormalImage(Node* image);
    virtual void setSelectedImage(Node* image);
    virtual void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selectedImage_; }
    Node* getDisabledImage() const { return disabled_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    void replaceImage(Node*& slot, Node* image);
    void updateImages();
    void applyColor() override;

    Node* normal_ = nullptr;
    Node* selectedImage_ = nullptr;
    Node* disabled_ = nullptr;
};

// An item showing one label-like node (anchor (0, 0) at the item's origin); the item's size is
// the label's.
class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label, Ref* target = nullptr, MenuSelector selector = nullptr);
    virtual bool initWithLabel(Node* label, Ref* target, MenuSelector selector);
    virtual void setLabel(Node* label);
    Node* getLabel() const { return label_; }

protected:
    void applyColor() override;
    Node* label_ = nullptr;
};

// Shows one of its items; activation advances to the next (modulo the count), then calls the
// target. It starts at index 0; setSelectedIndex calls nothing.
class MenuItemToggle : public MenuItem {
public:
    template <typename... A>
    static MenuItemToggle* createWithTarget(Ref* target, MenuSelector selector, MenuItem* first, A... rest) {
        std::vector<MenuItem*> items;
        detail::collectArgs(items, first, rest...);
        return createWithTarget(target, selector, items);
    }
    static MenuItemToggle* createWithTarget(Ref* target, MenuSelector selector,
                                            const std::vector<MenuItem*>& items);
    ~MenuItemToggle() override;
    virtual bool initWithTarget(Ref* target, MenuSelector selector, const std::vector<MenuItem*>& items);

    void addSubItem(MenuItem* item);
    const std::vector<MenuItem*>& getSubItems() const { return items_; }
    virtual void setSelectedIndex(unsigned index);
    unsigned getSelectedIndex() const { return index_; }
    MenuItem* selectedItem() const;

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    void applyColor() override;
    std::vector<MenuItem*> items_;
    unsigned index_ = 0;
    MenuItem* shown_ = nullptr;
};

}  // namespace engine
