#include "lobby/ResultScoreScene.h"

#include "engine/text/Label.h"

ResultScoreScene* ResultScoreScene::create() {
    return engine::createDefault<ResultScoreScene>();
}

bool ResultScoreScene::init() {
    if (!Scene::init()) return false;
    setTag(7);
    engine::Label* name = engine::Label::create("ResultScoreScene", "", 32);
    if (name) {
        name->setPosition(engine::Point(320, 480));
        addChild(name);
    }
    return true;
}
