#include "entry/SignupScene.h"

#include "engine/text/Label.h"

SignupScene* SignupScene::create() {
    return engine::createDefault<SignupScene>();
}

bool SignupScene::init() {
    if (!Scene::init()) return false;
    setTag(4);
    engine::Label* name = engine::Label::create("SignupScene", "", 32);
    if (name) {
        name->setPosition(engine::Point(320, 480));
        addChild(name);
    }
    return true;
}
