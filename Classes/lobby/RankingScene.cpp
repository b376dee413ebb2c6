#include "lobby/RankingScene.h"

#include "engine/text/Label.h"

RankingScene* RankingScene::create() {
    return engine::createDefault<RankingScene>();
}

bool RankingScene::init() {
    if (!Scene::init()) return false;
    setTag(2);
    engine::Label* name = engine::Label::create("RankingScene", "", 32);
    if (name) {
        name->setPosition(engine::Point(320, 480));
        addChild(name);
    }
    return true;
}
