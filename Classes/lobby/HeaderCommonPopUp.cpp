/*
 * Assembles a shop popup inside the box that PopUp makes. Either init path puts an inner node in
 * the box first and then adds what the virtual makers return: rows, buy buttons, close button. A
 * tap goes through a non-virtual menu target to the virtual PurchaseRequest or PopupClose, so a
 * shop changes behaviour by overriding those. Closing is left to the header bar, which must be the
 * popup's direct parent.
 */
#include "lobby/HeaderCommonPopUp.h"

#include "engine/nodes/Menu.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "lobby/HeaderMenuLayer.h"
#include "lobby/LobbyPlace.h"
#include "widgets/CommonBoxNode.h"
#include "widgets/CommonButton.h"

namespace {

const engine::Point kOrigin(0, 0);
const float kInnerWidth = 574;
const float kInnerHeight = 496;
const engine::Point kInnerAt(23, 52);
const char* const kRowImage = "header_menu/list_item_bg.png";
const engine::Point kRowsAt(32, 61);
const char* const kBuyImage = "header_menu/btn_buy.png";
const engine::Point kBuyMenuAt(465, 65);
const float kRowStep = 96;
const int kRows = 5;
const char* const kCloseImage = "common/btn_close.png";
const engine::Point kCloseMenuAt(539, 600);

}  // namespace

bool HeaderCommonPopUp::init() {
    if (!PopUp::initWithoutBg()) return false;
    if (CommonBoxNode* inner = CommonBoxNode::create(BOX_TYPE_INNER, kInnerWidth, kInnerHeight)) {
        inner->setAnchorPoint(kOrigin);
        inner->setPosition(kInnerAt);
        box_->addChild(inner);
    }
    AddParts();
    setTouchEnabled(true);
    return true;
}

// A null inner node is skipped and the parts are still added, so the shop opens without a panel.
bool HeaderCommonPopUp::initWithInnerLayer(engine::Node* inner) {
    if (!PopUp::initWithoutBg()) return false;
    AppendPopupIfExist(inner);
    AddParts();
    setTouchEnabled(true);
    return true;
}

// The makers are virtual, so this runs from the init methods; called from a constructor it would
// not reach a shop's overrides.
void HeaderCommonPopUp::AddParts() {
    AppendPopupIfExist(CreateListItemBackground());
    AppendPopupIfExist(CreatePurchaseBtn());
    AppendPopupIfExist(CreateCloseBtn());
}

void HeaderCommonPopUp::AppendPopupIfExist(engine::Node* node) {
    if (node && box_) box_->addChild(node);
}

engine::Node* HeaderCommonPopUp::CreateListItemBackground() {
    engine::SpriteBatchNode* batch = engine::SpriteBatchNode::create(kRowImage);
    if (!batch) return nullptr;
    batch->setAnchorPoint(kOrigin);
    batch->setPosition(kRowsAt);
    for (int i = 0; i < kRows; ++i)
        AddLobbySprite(batch,
                       LobbyLook{kRowImage, kOrigin, engine::Point(0, kRowStep * static_cast<float>(i))});
    return batch;
}

engine::Node* HeaderCommonPopUp::CreatePurchaseBtn() {
    engine::Menu* menu = engine::Menu::create();
    if (!menu) return nullptr;
    menu->setPosition(kBuyMenuAt);
    const auto buy = static_cast<engine::MenuSelector>(&HeaderCommonPopUp::PurchaseClick);
    for (int i = 0; i < kRows; ++i) {
        // Rows are built from the bottom up while tags count from the top: i = 0 lies at y 0 with
        // tag 5, i = 4 at y 384 with tag 1.
        const LobbyLook look{kBuyImage, kOrigin, engine::Point(0, kRowStep * static_cast<float>(i)), 0,
                             kRows - i};
        if (CommonButton* button = MakeLobbyPressButton(look, this, buy)) menu->addChild(button);
    }
    return menu;
}

engine::Node* HeaderCommonPopUp::CreateCloseBtn() {
    engine::Menu* menu = engine::Menu::create();
    if (!menu) return nullptr;
    menu->setPosition(kCloseMenuAt);
    const LobbyLook look{kCloseImage, kOrigin, kOrigin};
    const auto close = static_cast<engine::MenuSelector>(&HeaderCommonPopUp::CloseClick);
    if (CommonButton* button = MakeLobbyPressButton(look, this, close)) menu->addChild(button);
    return menu;
}

void HeaderCommonPopUp::PopupClose(engine::Ref*) {
    // The bar removes this popup, which may free it, so nothing here may touch a member after the
    // call.
    if (auto* bar = dynamic_cast<HeaderMenuLayer*>(getParent())) bar->PopupClose(this);
}

void HeaderCommonPopUp::PurchaseRequest(engine::Ref*) {}
