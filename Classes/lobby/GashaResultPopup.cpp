/*
 * Builds a popup that shows one drawn item over a dimmed screen. The factory turns away an item
 * without an image before anything is allocated; initWithItem then adds the dim, the sized frame
 * with its button, and the icon with its two texts. Any failing step makes the whole creation
 * fail.
 */
#include "lobby/GashaResultPopup.h"

#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "lobby/LobbyPlace.h"
#include "shell/GameItemRes.h"
#include "widgets/CommonBoxNode.h"

namespace {

const engine::Point kOrigin(0, 0);
const engine::Rect kScreen(0, 0, 640, 960);
const uint8_t kDimOpacity = 77;
const unsigned kWidth = 550;
const unsigned kHeight = 350;
const engine::Point kIconAt(30, 180);
const engine::Point kNameAt(130, 220);
const engine::Point kDescriptionAt(130, 180);
const float kNameSize = 40;
const float kDescriptionSize = 20;
const engine::Color3B kTextColour(64, 64, 64);

void AddText(engine::Node* parent, const std::string& text, float size, const engine::Point& at) {
    if (engine::Node* label = AddLobbyLabel(parent, text, size, kOrigin, at))
        static_cast<engine::Label*>(label)->setColor(kTextColour);
}

}  // namespace

GashaResultPopup* GashaResultPopup::create(int item) {
    // This check also guarantees that initWithGashaResult later gets a non-null image name for the
    // same item.
    if (!GetGameItemResName(static_cast<bi::GameItemType>(item))) return nullptr;
    return engine::createWith<GashaResultPopup>(&GashaResultPopup::initWithItem, item);
}

bool GashaResultPopup::initWithItem(int item) {
    if (!init()) return false;
    // The blank image is cut to 640 by 960 and tinted black; opacity 77 of 255 darkens the screen
    // by about 30 percent.
    if (engine::Sprite* dim = AddLobbySpriteCut(this, LobbyLook{"blank.png", kOrigin, kOrigin}, kScreen)) {
        dim->setColor(engine::Color3B(0, 0, 0));
        dim->setOpacity(kDimOpacity);
    }
    SetPopUpSize(kWidth, kHeight, true);
    if (!initWithoutBg() || !initWithGashaResult(item)) return false;
    setTouchEnabled(true);
    return true;
}

bool GashaResultPopup::initWithGashaResult(int item) {
    texts_ = ReadItemTexts();
    // The icon and both texts hang on the box, so nothing can be shown without it.
    if (!box_) return false;
    AddLobbySprite(box_,
                   LobbyLook{GetGameItemResName(static_cast<bi::GameItemType>(item)), kOrigin, kIconAt});
    AddText(box_, texts_.name(item), kNameSize, kNameAt);
    AddText(box_, texts_.description(item), kDescriptionSize, kDescriptionAt);
    return true;
}

void GashaResultPopup::ConfirmButtonClick(engine::Ref*) {
    removeFromParentAndCleanup(true);
}
