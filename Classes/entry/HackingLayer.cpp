/*
 * Builds a command bar whose send button turns the field's text into a request with the player's
 * uid and the game id. The request goes out through SendZoltPacket, and the reply handler holds
 * the layer through a RetainedRef instead of a raw pointer. A field or button that could not be
 * made is left out and the bar still opens, so field_ is checked before use.
 */
#include "entry/HackingLayer.h"

#include <vector>

#include "engine/input/TextFieldTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/text/Label.h"
#include "net/RetainedRef.h"
#include "net/SendZoltPacket.h"
#include "protocol_zolt/packet.pb.h"
#include "shell/UserInfo.h"
#include "widgets/PopUp.h"

namespace {
const engine::Color4B kBarColour(34, 34, 34, 255);
const engine::Size kBarSize(640, 60);
const engine::Point kBarPosition(0, 900);
const engine::Size kFieldBox(620, 24);
const float kFieldFontSize = 24;
const engine::Point kFieldPosition(40, 20);
const engine::Point kMenuPosition(520, 0);
const engine::Point kCloseButtonPosition(80, 0);
const float kMenuFontSize = 32;

// Gives null when the label or the item cannot be made, and init then skips that button. The
// anchor is the lower left corner and the position counts from the menu's origin at x 520, so send
// starts at 520 and close at 520 + 80 = 600.
engine::MenuItemLabel* TextButton(const char* text, const engine::Point& position, HackingLayer* layer,
                                  void (HackingLayer::*action)(engine::Ref*)) {
    engine::Label* label = engine::Label::create(text, "", kMenuFontSize);
    if (!label) return nullptr;
    engine::MenuItemLabel* item =
        engine::MenuItemLabel::create(label, layer, static_cast<engine::MenuSelector>(action));
    if (!item) return nullptr;
    item->setAnchorPoint(engine::Point(0, 0));
    item->setPosition(position);
    return item;
}
}  // namespace

void SendToServerGmCommand(const char* command, HackingLayer* layer) {
    bp::PmRequestGmCommand request;
    // A null command is sent as an empty string, since the message's setter needs a real one.
    request.set_gm_command(command ? command : "");
    request.set_uid(UserInfo::instance()->uid());
    request.set_game_id(bi::kLomariZolt);
    const RetainedRef<HackingLayer> held(layer);
    SendZoltPacket<bp::PmResponseGmCommand>(
        request,
        [held](bp::PmResponseGmCommand& reply) {
            // The layer argument may be null; the reply is then dropped.
            if (held) held->OnGmCommandResponse(reply);
        },
        false);
}

HackingLayer* HackingLayer::create() {
    return engine::createDefault<HackingLayer>();
}

HackingLayer::HackingLayer() = default;

bool HackingLayer::init() {
    if (!LayerColor::initWithColor(kBarColour, kBarSize.width, kBarSize.height)) return false;
    setPosition(kBarPosition);
    engine::TextFieldTTF* field = engine::TextFieldTTF::textFieldWithPlaceHolder(
        "user_input", kFieldBox, engine::TextHAlignment::Left, "Arial", kFieldFontSize);
    if (field) {
        field->setColorSpaceHolder(engine::Color3B(255, 0, 0));
        field->setAnchorPoint(engine::Point(0, 0));
        field->setPosition(kFieldPosition);
        field->setPlaceHolder("input command");
        field->attachWithIME();
        addChild(field);
        // The layer's child list owns the field. The pointer is set after addChild and is used for
        // reading, emptying and detaching it.
        field_ = field;
    }
    std::vector<engine::MenuItem*> items;
    if (auto* send = TextButton("send", engine::Point(0, 0), this, &HackingLayer::Send))
        items.push_back(send);
    if (auto* close = TextButton(" X ", kCloseButtonPosition, this, &HackingLayer::Close))
        items.push_back(close);
    if (engine::Menu* menu = engine::Menu::createWithArray(items)) {
        menu->setPosition(kMenuPosition);
        addChild(menu);
    }
    return true;
}

void HackingLayer::onEnter() {
    LayerColor::onEnter();
    // The parent is not known in init, so the check waits until the bar enters the scene. The
    // rectangle is in the parent's coordinates: x 0, y 900, 640 wide and 60 high.
    if (auto* popup = dynamic_cast<PopUp*>(getParent())) {
        const engine::Size size = getContentSize();
        popup->pass_through_rects.push_back(
            engine::Rect(getPosition().x, getPosition().y, size.width, size.height));
    }
}

void HackingLayer::Send(engine::Ref*) {
    // Without a field the command is empty but is still sent.
    const std::string command = field_ ? field_->getString() : std::string();
    SendToServerGmCommand(command.c_str(), this);
    if (field_) field_->setString("");
}

void HackingLayer::Close(engine::Ref*) {
    // The keyboard is detached first, while the field is still part of the running scene.
    if (field_) field_->detachWithIME();
    // The bar's own menu is still delivering this tap: the bar lives to the end of the frame.
    retain();
    autorelease();
    removeFromParentAndCleanup(false);
}

void HackingLayer::OnGmCommandResponse(bp::PmResponseGmCommand&) {}
