/*
 * Shows a modal list of texts and reports the tapped one to the MyInfoLayer that owns it. The
 * owner calls SetType after creation, which fills items_ and rebuilds the list with one row per
 * text. A row's button carries its index in items_ as its tag, so the two must stay in step until
 * Pressed looks the text up. Both ways out bring the owner's main box back before the picker
 * removes itself.
 */
#include "lobby/MyInfoSelectLayer.h"

#include <string>

#include "CreateDovraObject.h"
#include "engine/base/Director.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "lobby/MenuSelectList.h"
#include "lobby/MyInfoLayer.h"
#include "shell/TextManager.h"
#include "widgets/CommonBoxNode.h"
#include "widgets/CommonButton.h"
#include "widgets/ListView.h"
#include "widgets/ListViewItem.h"
#include "widgets/Place.h"

namespace {

const engine::Point kOrigin(0, 0);
const SpriteLook kBackground{"back_normal.jpg", {}, {kOrigin, kOrigin}};
const engine::Size kBoxSize(618, 800);
const ButtonLook kCancel{{"common/menu_btn.png", {3, 9, 224, 86}, {230, 9, 224, 86}}, {{0.5f, 0}, {309, 20}}};
// The box's rectangle takes touches this much further to the right and upwards.
const float kTouchSlack = 40;
// Texts 0 to 34 of the region text file are read, so the file and this count have to change
// together.
const int kRegionCount = 35;

const engine::Size kListSize(518, 600);
const engine::Point kListAt(50, 150);
const float kRowHeight = 60;
const float kFrame = 4;
// The right-hand part of a row that is not part of its button.
const float kButtonCut = 208;
// The row height less the frame above and below: 60 - 2 * 4 = 52.
const float kInnerHeight = 52;
const char kBlank[] = "blank.png";
const engine::Color3B kBorderColour(164, 74, 46);
const engine::Color3B kRowColour(255, 179, 85);
const engine::Color3B kBlack(0, 0, 0);
const float kTextSize = 30;
const engine::Point kTextAt(100, 5);
const engine::Point kPressedAt(5, 3);
const engine::Point kPressedTextAt(101, 4);

// A piece of blank.png of the size, tinted, carrying the row's text at `textAt`.
engine::Sprite* RowImage(float width, const engine::Point& at, const std::string& text,
                         const engine::Point& textAt) {
    engine::Sprite* image = MakeSprite({kBlank, {0, 0, width, kInnerHeight}, {kOrigin, at}, kRowColour});
    if (!image) return nullptr;
    PlaceLabel(image, {text.c_str(), nullptr, kTextSize, {kOrigin, textAt}, kBlack});
    return image;
}

}  // namespace

MyInfoSelectLayer* MyInfoSelectLayer::create() {
    return engine::createDefault<MyInfoSelectLayer>();
}

// The box is required, since the cancel button and later the list are added to it.
bool MyInfoSelectLayer::init() {
    if (!Layer::init()) return false;
    PlaceSprite(this, kBackground);
    box_ = CommonBoxNode::create(BOX_TYPE_DEFAULT, kBoxSize.width, kBoxSize.height);
    if (!box_) return false;
    addChild(box_);
    PlaceButton(box_, kCancel, this,
                static_cast<engine::MenuSelector>(&MyInfoSelectLayer::CancelButtonClick));
    return true;
}

// Registration lasts only while the layer is on stage; onExit removes it again so the dispatcher
// does not keep calling a layer that has left.
void MyInfoSelectLayer::onEnter() {
    Layer::onEnter();
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(
        this, engine::TouchDispatcher::kModalPriority, true);
}

void MyInfoSelectLayer::onExit() {
    engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    Layer::onExit();
}

// Returning true claims the touch and keeps it from the nodes below; false lets the picker's own
// buttons and list have it. Without a box everything is claimed.
bool MyInfoSelectLayer::touchBegan(engine::Touch* touch, engine::Event*) {
    if (!box_) return true;
    const engine::Size& size = box_->getContentSize();
    const engine::Point& anchor = box_->getAnchorPoint();
    // The position refers to the anchor, so size times anchor is taken off to find the bottom-left
    // corner. With the slack the open area measures 658 by 840.
    const engine::Point corner(box_->getPositionX() - size.width * anchor.x,
                               box_->getPositionY() - size.height * anchor.y);
    const engine::Rect accepting(corner.x, corner.y, size.width + kTouchSlack, size.height + kTouchSlack);
    return !accepting.containsPoint(convertToNodeSpace(touch->getLocation()));
}

void MyInfoSelectLayer::SetType(bi::MyInfoSelectType type) {
    type_ = type;
    // Cleared first, so a second call replaces the old texts instead of adding to them, and an
    // unknown type ends with an empty list.
    items_.clear();
    if (type == bi::kMyInfoSelectRegionType) {
        for (int i = 0; i < kRegionCount; ++i)
            items_.push_back(TextManager::instance()->GetText(TEXT_FILE_REGION, i));
    } else if (type == bi::kMyInfoSelectYearType) {
        // Counts down with both ends included, newest year first: 2010 to 1941 makes 70 rows.
        for (int year = kYearFirst; year >= kYearLast; --year) items_.push_back(std::to_string(year));
    }
    GenerateSelectList();
}

void MyInfoSelectLayer::GenerateSelectList() {
    // The old list goes before the new one is made, and list_ is reassigned at once so it does not
    // point at the removed node.
    if (list_) list_->removeFromParentAndCleanup(true);
    list_ = box_ ? CreateDovraObject<ListView>(kListSize) : nullptr;
    if (!list_) return;
    list_->setPosition(kListAt);
    box_->addChild(list_);
    for (size_t k = 0; k < items_.size(); ++k) AddRow(items_[k], static_cast<int>(k));
}

// The row is layered from back to front: a border piece of the full 518 by 60, an inner piece of
// 510 by 52 set in by 4, then the button. If the button or menu cannot be made, the row still
// shows its frame but has no text and cannot be tapped.
void MyInfoSelectLayer::AddRow(const std::string& text, int index) {
    const float w = kListSize.width;
    ListViewItem* row = CreateDovraObject<ListViewItem>(engine::Size(w, kRowHeight));
    if (!row) return;
    list_->addChild(row);
    if (engine::Sprite* border = PlaceSprite(
            row, {kBlank, {0, 0, w, kRowHeight}, {{0.5f, 0.5f}, {w / 2, kRowHeight / 2}}, kBorderColour}))
        PlaceSprite(border,
                    {kBlank, {0, 0, w - 2 * kFrame, kInnerHeight}, {kOrigin, {kFrame, kFrame}}, kRowColour});
    CommonButton* button = CommonButton::create(
        nullptr, nullptr, this, static_cast<engine::MenuSelector>(&MyInfoSelectLayer::Pressed));
    // A plain menu would keep the drag to itself; this kind also forwards moves to the list.
    MenuSelectList* menu = MenuSelectList::create();
    if (!button || !menu) return;
    // The normal image is 518 - 208 = 310 wide, while the pressed one covers 510, nearly the whole
    // row.
    button->setNormalImage(RowImage(w - kButtonCut, {kFrame, kFrame}, text, kTextAt));
    button->setSelectedImage(RowImage(w - 2 * kFrame, kPressedAt, text, kPressedTextAt));
    // The item tints its images with its own colour.
    button->setColor(kRowColour);
    button->setTag(index);
    button->setAnchorPoint(kOrigin);
    button->setPosition(kOrigin);
    menu->addChild(button);
    menu->setPosition(kOrigin);
    row->addChild(menu);
}

void MyInfoSelectLayer::Pressed(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    // Checking for a negative tag first matters, because the cast to size_t would turn it into a
    // very large index.
    if (!button || button->getTag() < 0 || static_cast<size_t>(button->getTag()) >= items_.size()) return;
    const std::string value = items_[static_cast<size_t>(button->getTag())];
    // The value is handed over before the removal, since getParent() no longer finds the owner
    // afterwards and the removal may destroy this picker. Nothing may use members after that line.
    if (auto* parent = dynamic_cast<MyInfoLayer*>(getParent())) parent->SetSelectValue(type_, value);
    removeFromParentAndCleanup(true);
}

void MyInfoSelectLayer::CancelButtonClick(engine::Ref*) {
    // Only visibility is restored; SetSelectValue is not called, so no changed flag is raised.
    if (auto* parent = dynamic_cast<MyInfoLayer*>(getParent())) parent->SetLayerVisible(true);
    removeFromParentAndCleanup(true);
}
