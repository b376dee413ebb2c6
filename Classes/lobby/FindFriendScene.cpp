#include "lobby/FindFriendScene.h"

#include "engine/text/Label.h"

FindFriendScene* FindFriendScene::create() {
    return engine::createDefault<FindFriendScene>();
}

bool FindFriendScene::init() {
    if (!Scene::init()) return false;
    setTag(15);
    engine::Label* name = engine::Label::create("FindFriendScene", "", 32);
    if (name) {
        name->setPosition(engine::Point(320, 480));
        addChild(name);
    }
    return true;
}
