#include "entry/SettingScene.h"

#include "engine/text/Label.h"

SettingScene* SettingScene::create() {
    return engine::createDefault<SettingScene>();
}

bool SettingScene::init() {
    if (!Scene::init()) return false;
    setTag(12);
    engine::Label* name = engine::Label::create("SettingScene", "", 32);
    if (name) {
        name->setPosition(engine::Point(320, 480));
        addChild(name);
    }
    return true;
}
