#include "lobby/HeartPurchaseLayer.h"

#include "engine/actions/ActionInstant.h"

HeartPurchaseLayer* HeartPurchaseLayer::create() {
    return engine::createDefault<HeartPurchaseLayer>();
}

HeartPurchaseLayer::~HeartPurchaseLayer() {
    if (close_callback_) close_callback_->release();
}

bool HeartPurchaseLayer::init() {
    if (!PopUp::initWithoutBg()) return false;
    setTouchEnabled(true);
    return true;
}

void HeartPurchaseLayer::SetCloseCallbackFunction(engine::CallFunc* callback) {
    if (callback) callback->retain();
    if (close_callback_) close_callback_->release();
    close_callback_ = callback;
}

void HeartPurchaseLayer::CloseButtonClick(engine::Ref*) {
    if (!close_callback_) return;
    engine::CallFunc* callback = close_callback_;
    callback->retain();
    retain();
    callback->execute();
    release();
    callback->release();
}
