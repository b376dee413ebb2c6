/*
 * Turns presses reported by a menu into highlighting and a call to a target's selector. The base
 * class keeps the state (target, selected, enabled, colour, opacity); the subclasses first let it
 * store a change and then bring their images, label or sub-items into line. Factories pair
 * construction with an init call and hand the result to autorelease. A child's colour and opacity
 * are overwritten by the item's own whenever that child is set or the item's values change.
 */
#include "engine/nodes/MenuItem.h"

#include "engine/base/Log.h"

namespace engine {

namespace {
// Ends every factory here: a failed init deletes the item and gives null, a successful one gives
// an autoreleased item, which a caller must retain to keep.
template <typename T>
T* finish(T* item, bool ok) {
    if (!ok) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

void colorChild(Node* node, const Color3B& color, uint8_t opacity) {
    // The cast gives null for a null node as well as for one without colour support, so empty
    // image slots need no check by callers.
    if (auto* c = dynamic_cast<ColorOpacity*>(node)) {
        c->setColor(color);
        c->setOpacity(opacity);
    }
}
}  // namespace

// --- MenuItem -----------------------------------------------------------------------------------

MenuItem* MenuItem::create() {
    return create(nullptr, nullptr);
}

MenuItem* MenuItem::create(Ref* target, MenuSelector selector) {
    auto* item = new MenuItem();
    return finish(item, item->initWithTarget(target, selector));
}

MenuItem::MenuItem() {
    setAnchorPoint(Point(0.5f, 0.5f));
}

MenuItem::~MenuItem() = default;

bool MenuItem::initWithTarget(Ref* target, MenuSelector selector) {
    setTarget(target, selector);
    return Node::init();
}

void MenuItem::setTarget(Ref* target, MenuSelector selector) {
    target_ = target;
    selector_ = selector;
}

void MenuItem::activate() {
    if (!enabled_ || !target_ || !selector_) return;
    // The selector may call setTarget or drop the last outside reference to the item or target.
    // The local copy and the two retains keep both alive until the call returns, and the final
    // release does not read a member of an item that may be gone.
    Ref* target = target_;
    target->retain();
    retain();
    (target->*selector_)(this);
    release();
    target->release();
}

void MenuItem::selected() {
    selected_ = true;
}
void MenuItem::unselected() {
    selected_ = false;
}
void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
}

Rect MenuItem::rect() const {
    // Menu tests touches against this in its own space. An item at (100, 50), sized 40 by 20 with
    // anchor (0.5, 0.5), covers x from 80 to 120 and y from 40 to 60. Scale and rotation are not
    // counted.
    return Rect(position_.x - contentSize_.width * anchorPoint_.x,
                position_.y - contentSize_.height * anchorPoint_.y, contentSize_.width, contentSize_.height);
}

void MenuItem::setColor(const Color3B& color) {
    color_ = color;
    applyColor();
}

void MenuItem::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    applyColor();
}

// --- MenuItemSprite -----------------------------------------------------------------------------

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Ref* target, MenuSelector selector) {
    return create(normal, selected, nullptr, target, selector);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Ref* target,
                                       MenuSelector selector) {
    auto* item = new MenuItemSprite();
    return finish(item, item->initWithNormalSprite(normal, selected, disabled, target, selector));
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Ref* target,
                                          MenuSelector selector) {
    if (!MenuItem::initWithTarget(target, selector)) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// The slot is a reference to one of the three image fields, so the assignment at the end updates
// that field. A null image empties the slot; a refused one leaves the old image in place.
void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    // This test must precede the parent check, since the current image already has this item as
    // its parent.
    if (image == slot) return;
    if (image) {
        if (image->getParent()) {
            log("MenuItemSprite: the image already has a parent; refused");
            return;
        }
        addChild(image);
        image->setAnchorPoint(Point(0, 0));
    }
    if (slot) removeChild(slot, true);
    slot = image;
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normal_, image);
    // Only the normal image sets the size and so the touch area. Clearing it leaves the last size
    // in force.
    if (normal_) setContentSize(normal_->getContentSize());
    // A new image arrives with its own visibility and colour, so both are brought into line with
    // the item's state.
    updateImages();
    applyColor();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(selectedImage_, image);
    updateImages();
    applyColor();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(disabled_, image);
    updateImages();
    applyColor();
}

void MenuItemSprite::updateImages() {
    // At most one image shows. A state without its own image falls back to the normal one: a
    // disabled item with no disabled image shows the normal image, even if it is still marked
    // selected.
    bool showDisabled = !enabled_ && disabled_;
    bool showSelected = enabled_ && selected_ && selectedImage_;
    if (normal_) normal_->setVisible(!showDisabled && !showSelected);
    if (selectedImage_) selectedImage_->setVisible(showSelected);
    if (disabled_) disabled_->setVisible(showDisabled);
}

void MenuItemSprite::selected() {
    // The flag has to be stored first, because updateImages reads it.
    MenuItem::selected();
    updateImages();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImages();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImages();
}

void MenuItemSprite::applyColor() {
    for (Node* image : {normal_, selectedImage_, disabled_}) colorChild(image, color_, opacity_);
}

// --- MenuItemLabel ------------------------------------------------------------------------------

MenuItemLabel* MenuItemLabel::create(Node* label, Ref* target, MenuSelector selector) {
    auto* item = new MenuItemLabel();
    return finish(item, item->initWithLabel(label, target, selector));
}

bool MenuItemLabel::initWithLabel(Node* label, Ref* target, MenuSelector selector) {
    if (!MenuItem::initWithTarget(target, selector)) return false;
    setLabel(label);
    return true;
}

void MenuItemLabel::setLabel(Node* label) {
    if (label == label_) return;
    if (label && label->getParent()) {
        log("MenuItemLabel: the label already has a parent; refused");
        return;
    }
    // A null label empties the item, which then keeps its last size.
    if (label_) removeChild(label_, true);
    label_ = label;
    if (label_) {
        addChild(label_);
        label_->setAnchorPoint(Point(0, 0));
        label_->setPosition(Point(0, 0));
        // The size is copied once, so a label that grows later does not enlarge the touch area by
        // itself.
        setContentSize(label_->getContentSize());
        applyColor();
    }
}

void MenuItemLabel::applyColor() {
    colorChild(label_, color_, opacity_);
}

// --- MenuItemToggle -----------------------------------------------------------------------------

MenuItemToggle* MenuItemToggle::createWithTarget(Ref* target, MenuSelector selector,
                                                 const std::vector<MenuItem*>& items) {
    auto* item = new MenuItemToggle();
    return finish(item, item->initWithTarget(target, selector, items));
}

MenuItemToggle::~MenuItemToggle() {
    // Balances the retain in addSubItem. The references are needed because only the shown item is
    // a child; the others are held by this list alone.
    for (MenuItem* item : items_) item->release();
}

bool MenuItemToggle::initWithTarget(Ref* target, MenuSelector selector, const std::vector<MenuItem*>& items) {
    if (!MenuItem::initWithTarget(target, selector)) return false;
    for (MenuItem* item : items) addSubItem(item);  // the first one is shown
    return true;
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    if (!item) return;
    item->retain();
    items_.push_back(item);
    // Later items wait in the list until the index reaches them.
    if (items_.size() == 1) setSelectedIndex(0);
}

MenuItem* MenuItemToggle::selectedItem() const {
    return index_ < items_.size() ? items_[index_] : nullptr;
}

void MenuItemToggle::setSelectedIndex(unsigned index) {
    if (index >= items_.size()) return;
    index_ = index;
    MenuItem* item = items_[index];
    // The comparison is with the shown item, not the index: index_ starts at 0, so an index test
    // would never show the first item.
    if (item == shown_) return;
    // No cleanup is asked for, as the item stays in the list and may be shown again.
    if (shown_) removeChild(shown_, false);
    shown_ = item;
    if (item->getParent()) {
        log("MenuItemToggle: the item already has a parent; refused");
        shown_ = nullptr;
        return;
    }
    addChild(item);
    Size s = item->getContentSize();
    setContentSize(s);
    // Puts the item's lower left corner on the toggle's origin whatever its anchor: for a 100 by
    // 40 item with anchor (0.5, 0.5) the position is (50, 20).
    item->setPosition(Point(s.width * item->getAnchorPoint().x, s.height * item->getAnchorPoint().y));
}

void MenuItemToggle::activate() {
    if (!enabled_) return;
    // The step comes before the call, so the selector sees the new index: with three items, index
    // 2 goes to (2 + 1) % 3 = 0. The empty check avoids a modulo by zero. The index advances even
    // without a target.
    if (!items_.empty()) setSelectedIndex((index_ + 1) % items_.size());
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* item = selectedItem()) item->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    // Menu calls this before activate, so the highlight is taken off the old item before the index
    // moves on.
    if (MenuItem* item = selectedItem()) item->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    // Hidden items are updated too, so they are in the right state when their turn comes.
    for (MenuItem* item : items_) item->setEnabled(enabled);
}

void MenuItemToggle::applyColor() {
    for (MenuItem* item : items_) {
        item->setColor(color_);
        item->setOpacity(opacity_);
    }
}

}  // namespace engine
