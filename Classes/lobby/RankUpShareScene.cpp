#include "lobby/RankUpShareScene.h"

#include "engine/text/Label.h"

RankUpShareScene* RankUpShareScene::create() {
    return engine::createDefault<RankUpShareScene>();
}

bool RankUpShareScene::init() {
    if (!Scene::init()) return false;
    setTag(11);
    engine::Label* name = engine::Label::create("RankUpShareScene", "", 32);
    if (name) {
        name->setPosition(engine::Point(320, 480));
        addChild(name);
    }
    return true;
}
