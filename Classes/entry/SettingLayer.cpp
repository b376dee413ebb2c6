#include "entry/SettingLayer.h"

#include "engine/base/UserDefault.h"

namespace {
const char kSettingExist[] = "setting_exist";
const char kMusicOn[] = "is_background_enabled";
const char kEffectsOn[] = "is_effect_enabled";
}  // namespace

void SettingLayer::ReadSettingDataFromFile(bool& music, bool& effects) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    if (store->getBoolForKey(kSettingExist)) {
        music = store->getBoolForKey(kMusicOn);
        effects = store->getBoolForKey(kEffectsOn);
        return;
    }
    music = true;
    effects = true;
    WriteSettingDataToFile(true, true);
}

void SettingLayer::WriteSettingDataToFile(bool music, bool effects) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setBoolForKey(kSettingExist, true);
    store->setBoolForKey(kMusicOn, music);
    store->setBoolForKey(kEffectsOn, effects);
}
