#include "entry/WelcomeScene.h"

#include "engine/text/Label.h"

WelcomeScene* WelcomeScene::create() {
    return engine::createDefault<WelcomeScene>();
}

bool WelcomeScene::init() {
    if (!Scene::init()) return false;
    setTag(3);
    engine::Label* name = engine::Label::create("WelcomeScene", "", 32);
    if (name) {
        name->setPosition(engine::Point(320, 480));
        addChild(name);
    }
    return true;
}
