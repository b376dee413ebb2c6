#include "widgets/SwitchLayer.h"

#include <cstdio>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/render/Sprite.h"
#include "shell/RandomWrapper.h"

namespace {
const engine::Size kScreen(640, 960);
const uint8_t kDimOpacity = 192;
const float kTipScale = 2.0f;
const float kMessageDelay = 10.0f;
}  // namespace

SwitchLayer* SwitchLayer::create() {
    return engine::createDefault<SwitchLayer>();
}

bool SwitchLayer::init() {
    if (!Layer::init()) return false;
    setContentSize(kScreen);

    engine::Sprite* dim =
        engine::Sprite::create("blank.png", engine::Rect(0, 0, kScreen.width, kScreen.height));
    if (dim) {
        dim->setColor(engine::Color3B(0, 0, 0));
        dim->setOpacity(kDimOpacity);
        dim->setAnchorPoint(engine::Point(0, 0));
        dim->setPosition(engine::Point(0, 0));
    }

    blocker_item_ = engine::MenuItemImage::create();
    if (!blocker_item_) return false;
    if (dim)
        blocker_item_->setNormalImage(dim);
    else
        blocker_item_->setContentSize(kScreen);  // still blocks without its picture
    blocker_item_->setAnchorPoint(engine::Point(0, 0));
    blocker_item_->setPosition(engine::Point(0, 0));
    blocker_item_->setVisible(false);

    blocker_menu_ = engine::Menu::create(blocker_item_, nullptr);
    if (!blocker_menu_) return false;
    blocker_menu_->setAnchorPoint(engine::Point(0, 0));
    blocker_menu_->setPosition(engine::Point(0, 0));
    addChild(blocker_menu_);

    SetTipImg(static_cast<int>(Rand(6)));

    message_holder_ = engine::Node::create();
    if (!message_holder_) return false;
    message_holder_->setAnchorPoint(engine::Point(0, 0));
    message_holder_->setPosition(engine::Point(0, 0));
    if (engine::Sprite* message = engine::Sprite::create("loading/msg_network.png")) {
        message->setPosition(engine::Point(320, 50));
        message->setAnchorPoint(engine::Point(0.5f, 0));
        message->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::DelayTime::create(4.0f), engine::ScaleTo::create(0.2f, 1.1f),
                                     engine::ScaleTo::create(0.2f, 1.0f), nullptr)));
        message_holder_->addChild(message);
    }
    message_holder_->setVisible(false);
    message_holder_->runAction(
        engine::Sequence::create(engine::DelayTime::create(kMessageDelay), engine::Show::create(), nullptr));
    addChild(message_holder_);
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
        blocker_menu_ = nullptr;
        blocker_item_ = nullptr;
        removeChild(menu, true);
    }
}

void SwitchLayer::SetTipImg(int n) {
    tip_num_ = n;
    if (n < 0 || n > 5) return;
    char file[32];
    std::snprintf(file, sizeof file, "loading/tip%02d.png", n + 1);
    if (tip_) {
        removeChild(tip_, true);
        tip_ = nullptr;
    }
    engine::Sprite* tip = engine::Sprite::create(file);
    if (!tip) return;
    tip->setAnchorPoint(engine::Point(0, 0));
    tip->setPosition(engine::Point(0, 0));
    tip->setScale(kTipScale);
    addChild(tip);
    tip_ = tip;
}
