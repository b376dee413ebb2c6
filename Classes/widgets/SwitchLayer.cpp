/*
 * Builds a waiting overlay from a touch-blocking menu, a tip picture and a delayed message. init
 * creates them all but hides the blocker item and the message holder; LoadingOn reveals the
 * blocker, and LoadingOff hides the layer and discards the blocker for good. The members are plain
 * pointers to nodes held in the child tree, so a pointer has to be nulled when its node is
 * removed.
 */
#include "widgets/SwitchLayer.h"

#include <cstdio>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/render/Sprite.h"
#include "shell/RandomWrapper.h"
#include "widgets/Place.h"

namespace {
const engine::Size kScreen(640, 960);
const float kTipScale = 2.0f;
const float kMessageDelay = 10.0f;
const Placement kOrigin = {{0, 0}, {0, 0}};
const SpriteLook kDim = {
    "blank.png", {0, 0, kScreen.width, kScreen.height}, kOrigin, engine::Color3B(0, 0, 0), 192};
const SpriteLook kMessage = {"loading/msg_network.png", {}, {{0.5f, 0}, {320, 50}}};
}  // namespace

SwitchLayer* SwitchLayer::create() {
    return engine::createDefault<SwitchLayer>();
}

bool SwitchLayer::init() {
    if (!Layer::init()) return false;
    setContentSize(kScreen);
    if (!AddBlocker()) return false;
    SetTipImg(static_cast<int>(Rand(6)));
    return AddNetworkMessage();
}

bool SwitchLayer::AddBlocker() {
    blocker_menu_ = PlaceNode(this, engine::Menu::create(), kOrigin);
    if (!blocker_menu_) return false;
    blocker_item_ = PlaceNode(blocker_menu_, engine::MenuItemImage::create(), kOrigin);
    if (!blocker_item_) return false;
    if (engine::Sprite* dim = MakeSprite(kDim))
        blocker_item_->setNormalImage(dim);
    else
        blocker_item_->setContentSize(kScreen);  // still blocks without its picture
    blocker_item_->setVisible(false);
    return true;
}

bool SwitchLayer::AddNetworkMessage() {
    message_holder_ = PlaceNode(this, engine::Node::create(), kOrigin);
    if (!message_holder_) return false;
    // A missing message picture is tolerated: the holder stays empty and init still succeeds.
    if (engine::Sprite* message = PlaceSprite(message_holder_, kMessage)) {
        // One pulse cycle takes 4.4 s: 4 s at rest, 0.2 s growing to 1.1 and 0.2 s shrinking back.
        message->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::DelayTime::create(4.0f), engine::ScaleTo::create(0.2f, 1.1f),
                                     engine::ScaleTo::create(0.2f, 1.0f), nullptr)));
    }
    message_holder_->setVisible(false);
    // The reveal runs on the holder and the pulse on the sprite, so the endless pulse does not
    // hold up the one-off Show.
    message_holder_->runAction(
        engine::Sequence::create(engine::DelayTime::create(kMessageDelay), engine::Show::create(), nullptr));
    return true;
}

void SwitchLayer::LoadingOn() {
    if (blocker_item_) blocker_item_->setVisible(true);
    if (blocker_menu_) blocker_menu_->setVisible(true);
    if (tip_) tip_->setVisible(true);
    setVisible(true);
}

void SwitchLayer::LoadingOff() {
    setVisible(false);
    if (blocker_menu_) {
        engine::Menu* menu = blocker_menu_;
        // Both pointers are cleared because the item goes with its menu. A later LoadingOn or a
        // second LoadingOff then skips them instead of touching removed nodes.
        blocker_menu_ = nullptr;
        blocker_item_ = nullptr;
        removeChild(menu, true);
    }
}

void SwitchLayer::SetTipImg(int n) {
    // Recorded before the range check, so getTipNum can return a number for which no picture was
    // loaded.
    tip_num_ = n;
    if (n < 0 || n > 5) return;
    char file[32];
    std::snprintf(file, sizeof file, "loading/tip%02d.png", n + 1);
    // The old tip goes before the new one is made, so if the new picture fails no tip is shown and
    // tip_ stays null.
    if (tip_) {
        removeChild(tip_, true);
        tip_ = nullptr;
    }
    engine::Sprite* tip = PlaceSprite(this, {file, {}, kOrigin});
    if (!tip) return;
    tip->setScale(kTipScale);
    tip_ = tip;
}
