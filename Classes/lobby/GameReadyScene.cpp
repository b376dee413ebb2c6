#include "lobby/GameReadyScene.h"

#include "engine/text/Label.h"

GameReadyScene* GameReadyScene::create() {
    return engine::createDefault<GameReadyScene>();
}

bool GameReadyScene::init() {
    if (!Scene::init()) return false;
    setTag(5);
    engine::Label* name = engine::Label::create("GameReadyScene", "", 32);
    if (name) {
        name->setPosition(engine::Point(320, 480));
        addChild(name);
    }
    return true;
}
