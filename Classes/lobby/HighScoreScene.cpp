#include "lobby/HighScoreScene.h"

#include "engine/text/Label.h"

HighScoreScene* HighScoreScene::create() {
    return engine::createDefault<HighScoreScene>();
}

bool HighScoreScene::init() {
    if (!Scene::init()) return false;
    setTag(9);
    engine::Label* name = engine::Label::create("HighScoreScene", "", 32);
    if (name) {
        name->setPosition(engine::Point(320, 480));
        addChild(name);
    }
    return true;
}
