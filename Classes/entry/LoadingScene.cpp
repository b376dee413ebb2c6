#include "entry/LoadingScene.h"

#include "engine/text/Label.h"

LoadingScene* LoadingScene::create() {
    return engine::createDefault<LoadingScene>();
}

bool LoadingScene::init() {
    if (!Scene::init()) return false;
    setTag(1);
    engine::Label* name = engine::Label::create("LoadingScene", "", 32);
    if (name) {
        name->setPosition(engine::Point(320, 480));
        addChild(name);
    }
    return true;
}
