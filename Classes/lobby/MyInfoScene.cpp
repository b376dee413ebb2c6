#include "lobby/MyInfoScene.h"

#include "engine/text/Label.h"

MyInfoScene* MyInfoScene::create() {
    return engine::createDefault<MyInfoScene>();
}

bool MyInfoScene::init() {
    if (!Scene::init()) return false;
    setTag(13);
    engine::Label* name = engine::Label::create("MyInfoScene", "", 32);
    if (name) {
        name->setPosition(engine::Point(320, 480));
        addChild(name);
    }
    return true;
}
