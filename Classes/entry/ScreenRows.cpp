/*
 * Builds the small pieces the entry screens share: buttons, menus, form fields, touch areas, the
 * fishing backdrop and the OK popups. The two button makers hand back an item without a parent,
 * and AddMenuWith or a menu of the caller's puts it on screen. The other builders attach what they
 * make to the node they are given. A piece that cannot be made is skipped or returned as null, so
 * callers test the result before they use it.
 */
#include "entry/ScreenRows.h"

#include "CreateDovraObject.h"
#include "SwfAni.h"

#include "engine/actions/ActionInstant.h"
#include "engine/nodes/Menu.h"
#include "engine/render/Sprite.h"
#include "shell/TextManager.h"
#include "widgets/CommonButton.h"
#include "widgets/CommonTextField.h"
#include "widgets/Place.h"
#include "widgets/PopupTextOk.h"

// Null when the button cannot be made. The button takes no touches until the caller puts it in a
// menu.
CommonButton* MakeImageButton(const char* normal, const char* pressed, const engine::Point& anchor,
                              const engine::Point& position, engine::Ref* target,
                              engine::MenuSelector selector) {
    CommonButton* button = CommonButton::create(normal, pressed, target, selector);
    if (!button) return nullptr;
    button->setAnchorPoint(anchor);
    button->setPosition(position);
    return button;
}

// The cut starts at the picture's corner (0, 0) and spans the whole requested size, so the picture
// should be at least that large.
CommonButton* MakeAreaButton(const char* image, const engine::Size& size, const engine::Point& anchor,
                             const engine::Point& position, engine::Ref* target,
                             engine::MenuSelector selector) {
    CommonButton* button = CommonButton::create(nullptr, nullptr, target, selector);
    if (!button) return nullptr;
    if (engine::Sprite* cut = engine::Sprite::create(image, engine::Rect(0, 0, size.width, size.height))) {
        cut->setColor(engine::Color3B(0, 0, 0));
        cut->setOpacity(0);
        button->setNormalImage(cut);
    }
    // Still takes taps without its picture.
    button->setContentSize(size);
    // By now the content size is the requested one with or without the picture, so the anchor
    // works on the same tap box in both cases.
    button->setAnchorPoint(anchor);
    button->setPosition(position);
    return button;
}

engine::Menu* AddMenuWith(engine::Node* parent, engine::Node* item, int z) {
    // The cast gives null both for a null item and for a node that is no menu item, so the result
    // of a failed button maker can be passed in directly.
    auto* menuItem = dynamic_cast<engine::MenuItem*>(item);
    if (!parent || !menuItem) return nullptr;
    engine::Menu* menu = engine::Menu::createWithArray({menuItem});
    if (!menu) return nullptr;
    // With the menu at the origin, the item's own position counts directly in the parent's
    // coordinates.
    menu->setPosition(engine::Point(0, 0));
    parent->addChild(menu, z);
    return menu;
}

// Each piece is optional: one that fails to load leaves the others in place. They share one z
// order, so the order of adding is the order of drawing.
void AddFishingBackdrop(engine::Node* layer) {
    static const SpriteLook kBackground = {"back_fish.jpg", {}, {{0, 0}, {0, 0}, 0}};
    static const SpriteLook kFront = {"front_fish.png", {}, {{0, 0}, {0, 0}, 0}};
    const float kBackgroundScale = 2.0f;
    const engine::Point kPandaPosition(25, 0);
    if (!layer) return;
    if (engine::Sprite* back = PlaceSprite(layer, kBackground)) back->setScale(kBackgroundScale);
    if (SwfAni* panda = CreateDovraObject<SwfAni>("ani/panda_fishing.swf", true)) {
        panda->setAnchorPoint(engine::Point(0, 0));
        panda->setPosition(kPandaPosition);
        layer->addChild(panda);
    }
    PlaceSprite(layer, kFront);
}

CommonTextField* AddFormField(engine::Node* parent, const engine::Point& position, int placeholder,
                              bool masked, const engine::Color3B& placeholderColour, float fontSize) {
    CommonTextField* field = CommonTextField::textFieldWithPlaceHolder("", "", fontSize);
    if (!field || !parent) return nullptr;
    field->setColor(engine::Color3B(0, 0, 0));
    field->setColorSpaceHolder(placeholderColour);
    field->setAnchorPoint(engine::Point(0, 0));
    field->setPosition(position);
    field->setPlaceHolder(TextManager::instance()->GetText(placeholder));
    field->setPassword(masked);
    parent->addChild(field);
    return field;
}

// When null comes back, no popup exists and `ok` never runs, so a step that hangs on OK does not
// happen.
PopupTextOk* ShowPlainTextOk(engine::Node* layer, const char* text, engine::CallFunc* ok) {
    // A reply may arrive after its screen left the scene: a popup added there is never seen, and
    // its OK callback holding the layer would keep both alive for good.
    if (!layer || !layer->isRunning()) return nullptr;
    // Order 100 draws the popup above the layer's children of lower order.
    PopupTextOk* popup = PopupTextOk::create(text, ok);
    if (popup) layer->addChild(popup, 100);
    return popup;
}

PopupTextOk* ShowTextOk(engine::Node* layer, int text, engine::CallFunc* ok) {
    return ShowPlainTextOk(layer, TextManager::instance()->GetText(static_cast<DefaultTextType>(text)), ok);
}

// The box is in the parent's space, so the touch is converted by the parent and a node without one
// is never hit. A 420 by 56 node anchored at (0, 0) and placed at (20, 355) covers x 20 to 440 and
// y 355 to 411.
bool TouchInNode(engine::Node* node, engine::Touch* touch) {
    if (!node || !node->getParent() || !touch) return false;
    return node->boundingBox().containsPoint(node->getParent()->convertTouchToNodeSpace(touch));
}

engine::Node* AddTouchArea(engine::Node* parent, const engine::Size& size, const engine::Point& position) {
    engine::Node* area = engine::Node::create();
    if (!area) return nullptr;
    area->setContentSize(size);
    area->setAnchorPoint(engine::Point(0, 0));
    area->setPosition(position);
    parent->addChild(area);
    return area;
}
