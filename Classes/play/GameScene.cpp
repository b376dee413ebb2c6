#include "play/GameScene.h"

#include "engine/text/Label.h"

GameScene* GameScene::create() {
    return engine::createDefault<GameScene>();
}

bool GameScene::init() {
    if (!Scene::init()) return false;
    setTag(6);
    engine::Label* name = engine::Label::create("GameScene", "", 32);
    if (name) {
        name->setPosition(engine::Point(320, 480));
        addChild(name);
    }
    return true;
}
