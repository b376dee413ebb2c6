/*
 * Stores the two sound switches in UserDefault behind a marker key. The marker is needed because a
 * missing switch reads as false, just like one that was turned off.
 */
#include "shell/SoundSettings.h"

#include "engine/base/UserDefault.h"

namespace {
const char kSettingExist[] = "setting_exist";
const char kMusicOn[] = "is_background_enabled";
const char kEffectsOn[] = "is_effect_enabled";
// The switches of a first run.
constexpr bool kMusicDefault = true;
constexpr bool kEffectsDefault = true;
}  // namespace

namespace SoundSettings {

void Read(bool& music, bool& effects) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    if (store->getBoolForKey(kSettingExist)) {
        music = store->getBoolForKey(kMusicOn);
        effects = store->getBoolForKey(kEffectsOn);
        return;
    }
    music = kMusicDefault;
    effects = kEffectsDefault;
    // Writing the defaults also sets the marker, so the next Read takes the stored branch.
    Write(music, effects);
}

void Write(bool music, bool effects) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setBoolForKey(kSettingExist, true);
    store->setBoolForKey(kMusicOn, music);
    store->setBoolForKey(kEffectsOn, effects);
}

}  // namespace SoundSettings
