#include "widgets/PopupText.h"

#include "engine/actions/ActionInstant.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"

namespace {
const uint8_t kDimOpacity = 77;
}

void AddPopupDim(engine::Node* popup) {
    engine::Sprite* dim = engine::Sprite::create("blank.png", engine::Rect(0, 0, 640, 960));
    if (!dim) return;
    dim->setColor(engine::Color3B(0, 0, 0));
    dim->setOpacity(kDimOpacity);
    dim->setAnchorPoint(engine::Point(0, 0));
    dim->setPosition(engine::Point(0, 0));
    popup->addChild(dim);
}

void AddPopupText(engine::Node* box, const char* text, float fontSize, float x, float y) {
    engine::Label* label = engine::Label::create(text ? text : "", "", fontSize);
    if (!label) return;
    label->setAnchorPoint(engine::Point(0.5f, 0.5f));
    label->setPosition(engine::Point(x, y));
    label->setColor(engine::Color3B(0, 0, 0));
    box->addChild(label);
}

void HoldPopupCallback(engine::CallFunc*& slot, engine::CallFunc* callback) {
    if (!callback) return;
    callback->retain();
    if (slot) slot->release();
    slot = callback;
}

void ClosePopupWithCallback(engine::Node* popup, engine::CallFunc*& slot) {
    popup->retain();
    if (engine::CallFunc* callback = slot) {
        slot = nullptr;
        callback->execute();
        callback->release();
    }
    popup->removeFromParentAndCleanup(true);
    popup->release();
}
