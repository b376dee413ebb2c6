#include "lobby/GiftBoxLayer.h"

#include "engine/actions/ActionInstant.h"

GiftBoxLayer* GiftBoxLayer::create() {
    return engine::createDefault<GiftBoxLayer>();
}

GiftBoxLayer::~GiftBoxLayer() {
    if (heart_update_) heart_update_->release();
}

void GiftBoxLayer::SetHeartUpdateFunc(engine::CallFunc* callback) {
    if (callback) callback->retain();
    if (heart_update_) heart_update_->release();
    heart_update_ = callback;
}

void GiftBoxLayer::OpenPopup() {
    if (center_view_) center_view_->setVisible(false);
}

void GiftBoxLayer::ClosePopup() {
    if (center_view_) center_view_->setVisible(true);
    retain();
    if (heart_update_) heart_update_->execute();
    removeFromParentAndCleanup(true);
    release();
}
