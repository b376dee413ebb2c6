#include "entry/HackingLayer.h"

#include "engine/text/Label.h"

HackingLayer* HackingLayer::create() {
    return engine::createDefault<HackingLayer>();
}

bool HackingLayer::init() {
    if (!Layer::init()) return false;
    engine::Label* name = engine::Label::create("HackingLayer", "", 32);
    if (name) {
        name->setPosition(engine::Point(320, 480));
        addChild(name);
    }
    return true;
}
