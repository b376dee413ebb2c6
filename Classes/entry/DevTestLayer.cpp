/*
 * Reports failure from init after showing the message box, which makes createDefault give no
 * layer.
 */
#include "entry/DevTestLayer.h"

#include "engine/base/MessageBox.h"

DevTestLayer* DevTestLayer::create() {
    return engine::createDefault<DevTestLayer>();
}

bool DevTestLayer::init() {
    LayerColor::initWithColor(engine::Color4B(255, 0, 0, 255));
    engine::MessageBox(kMessage, kMessage);
    return false;
}
