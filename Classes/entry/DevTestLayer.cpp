#include "entry/DevTestLayer.h"

DevTestLayer* DevTestLayer::create() {
    return nullptr;
}

bool DevTestLayer::init() {
    return Layer::init();
}
