#include "lobby/LevelUpScene.h"

#include "engine/text/Label.h"

LevelUpScene* LevelUpScene::create() {
    return engine::createDefault<LevelUpScene>();
}

bool LevelUpScene::init() {
    if (!Scene::init()) return false;
    setTag(8);
    engine::Label* name = engine::Label::create("LevelUpScene", "", 32);
    if (name) {
        name->setPosition(engine::Point(320, 480));
        addChild(name);
    }
    return true;
}
