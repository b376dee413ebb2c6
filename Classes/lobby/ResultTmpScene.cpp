#include "lobby/ResultTmpScene.h"

#include "engine/text/Label.h"

ResultTmpScene* ResultTmpScene::create() {
    return engine::createDefault<ResultTmpScene>();
}

bool ResultTmpScene::init() {
    if (!Scene::init()) return false;
    engine::Label* name = engine::Label::create("ResultTmpScene", "", 32);
    if (name) {
        name->setPosition(engine::Point(320, 480));
        addChild(name);
    }
    return true;
}
