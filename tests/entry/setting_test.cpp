// The settings screen: the stored switches, the toggles, the bottom buttons by login channel and
// the update button.

#include "EntryFixture.h"
#include "engine/base/UserDefault.h"
#include "engine/nodes/MenuItem.h"
#include "entry/SettingLayer.h"
#include "shell/Logger.h"
#include "shell/SoundSystem.h"

namespace zolt::test {
namespace {

// Checks the settings screen against the three places its choices end up: the sound system, the
// stored user defaults and the recorded platform calls. State is prepared first, then open()
// enters the screen and returns its layer, or null if there is none, and taps go to the centre of
// the nodes found there.
class SettingTest : public EntryScreens {
protected:
    SettingLayer* open() {
        SceneManager::instance()->ChangeScene(SCENE_SETTING);
        step();
        auto layers = findAll<SettingLayer>(running());
        return layers.empty() ? nullptr : layers[0];
    }
    // Searches the running scene, so open() must come first; gives null when no toggle has the
    // tag.
    engine::MenuItemToggle* toggle(int tag) {
        for (auto* t : findAll<engine::MenuItemToggle>(running()))
            if (t->getTag() == tag) return t;
        return nullptr;
    }
    void tapNode(engine::Node* n) {
        const engine::Rect r = worldRect(n);
        tapAndStep(engine::Point(r.getMidX(), r.getMidY()));
    }
    engine::UserDefault* store() { return engine::UserDefault::getInstance(); }
};

TEST_F(SettingTest, TheFirstReadStoresBothOnAndLaterReadsKeepWhatWasStored) {
    // Both start as false, so a true afterwards can only come from the read.
    bool music = false, effects = false;
    SettingLayer::ReadSettingDataFromFile(music, effects);
    EXPECT_TRUE(music && effects);
    EXPECT_TRUE(store()->getBoolForKey("setting_exist"));
    EXPECT_TRUE(store()->getBoolForKey("is_background_enabled"));
    EXPECT_TRUE(store()->getBoolForKey("is_effect_enabled"));
    // Only this key goes while setting_exist stays, which tells a missing value apart from a first
    // run.
    store()->deleteValueForKey("is_effect_enabled");
    SettingLayer::ReadSettingDataFromFile(music, effects);
    EXPECT_TRUE(music);
    EXPECT_FALSE(effects);  // missing after a first run: off
}

TEST_F(SettingTest, TogglesSwitchTheSoundAtOnceAndStoreBoth) {
    // Set before the screen is built, so that the toggles start in different positions: index 0 is
    // on (music), index 1 is off (effects).
    SoundSystem::setEffectEnabled(false);
    ASSERT_NE(open(), nullptr);
    engine::MenuItemToggle* music = toggle(SettingLayer::kMusicTag);
    engine::MenuItemToggle* effects = toggle(SettingLayer::kEffectsTag);
    ASSERT_TRUE(music && effects);
    EXPECT_EQ(music->getSelectedIndex(), 0u);
    EXPECT_EQ(effects->getSelectedIndex(), 1u);
    tapNode(music);
    EXPECT_FALSE(SoundSystem::isBGMEnabled());
    // The default of true makes a missing key fail here: only a stored false passes.
    EXPECT_FALSE(store()->getBoolForKey("is_background_enabled", true));
    tapNode(effects);
    EXPECT_TRUE(SoundSystem::isEffectEnabled());
    EXPECT_TRUE(store()->getBoolForKey("is_effect_enabled"));
    // The second tap stores both switches again, and must not turn the music back on.
    EXPECT_FALSE(store()->getBoolForKey("is_background_enabled", true));
    takeMessageBoxes();
}

TEST_F(SettingTest, TheBottomButtonsFollowTheLoginChannel) {
    struct Case {
        int channel;
        // Channel 4 has two areas of 228 side by side in the list, channel 0 a single one of 457.
        std::vector<float> widths;
    } cases[] = {{4, {228, 228}}, {0, {457}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        Migration::SetLoginChannel(c.channel);
        SettingLayer* layer = open();
        ASSERT_NE(layer, nullptr);
        std::vector<float> widths;
        std::vector<engine::Node*> areas;
        for (engine::Node* n : findByImage(layer, "blank.png")) {
            // The same blank image can serve other nodes; only those directly under a menu item
            // are button areas, and that parent is what gets tapped.
            if (!dynamic_cast<engine::MenuItem*>(n->getParent())) continue;
            widths.push_back(n->getContentSize().width);
            areas.push_back(n->getParent());
        }
        EXPECT_EQ(widths, c.widths);
        platform().clearCalls();
        for (engine::Node* area : areas) tapNode(area);
        std::vector<std::string> expected = {"OpenWebBrowser(" + endpoints::ServerBase(endpoints::kDownload) +
                                             "/cs|opened)"};
        // Calls are compared in order: the areas are tapped as they were found, so the web page
        // comes first and the user centre second.
        if (c.channel == 4) expected.push_back("paygateUserCenter");
        EXPECT_EQ(platform().calls(), expected);
    }
    takeMessageBoxes();
}

}  // namespace
}  // namespace zolt::test
