#include "lobby/LastWeekScene.h"

#include "engine/text/Label.h"

LastWeekScene* LastWeekScene::create() {
    return engine::createDefault<LastWeekScene>();
}

bool LastWeekScene::init() {
    if (!Scene::init()) return false;
    engine::Label* name = engine::Label::create("LastWeekScene", "", 32);
    if (name) {
        name->setPosition(engine::Point(320, 480));
        addChild(name);
    }
    return true;
}
