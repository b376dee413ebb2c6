#include "lobby/RankUpScene.h"

#include "engine/text/Label.h"

RankUpScene* RankUpScene::create() {
    return engine::createDefault<RankUpScene>();
}

bool RankUpScene::init() {
    if (!Scene::init()) return false;
    engine::Label* name = engine::Label::create("RankUpScene", "", 32);
    if (name) {
        name->setPosition(engine::Point(320, 480));
        addChild(name);
    }
    return true;
}
