#include "lobby/ChainPopup.h"

#include "lobby/PopupManager.h"

ChainPopup* ChainPopup::create() {
    return engine::createDefault<ChainPopup>();
}

bool ChainPopup::init() {
    return engine::Layer::init();
}

void ChainPopup::ConfirmButtonClick(engine::Ref*) {
    // The queue's hold on this popup goes in PopNextLayer; keep it alive to the end of this step.
    retain();
    engine::Node* parent = getParent();
    ChainPopup* next = PopupManager::instance()->PopNextLayer();
    if (next && parent) parent->addChild(next);
    removeFromParentAndCleanup(true);
    release();
}
