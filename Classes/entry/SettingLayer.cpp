/*
 * Fills the settings popup's box in two sections and acts on its buttons. The toggles start from
 * the sound system's current state; a tap changes that state first and then writes both switches
 * to storage, so the sound system is the source of what is saved. The bottom section picks its tap
 * areas by login channel and the look of its update button by the update state, both read once
 * while the popup is built. Leaving goes through a scene change.
 */
#include "entry/SettingLayer.h"

#include <algorithm>
#include <vector>

#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/render/Sprite.h"
#include "entry/ScreenRows.h"
#include "shell/Endpoints.h"
#include "shell/Logger.h"
#include "shell/Migration.h"
#include "shell/Platform.h"
#include "shell/SceneManager.h"
#include "shell/SoundSettings.h"
#include "shell/SoundSystem.h"
#include "widgets/CheckBoxToggle.h"
#include "widgets/CommonBoxNode.h"
#include "widgets/CommonButton.h"
#include "widgets/NumberNode.h"
#include "widgets/Place.h"

// Both arguments are outputs; what they held before the call is not used.
void SettingLayer::ReadSettingDataFromFile(bool& music, bool& effects) {
    SoundSettings::Read(music, effects);
}

void SettingLayer::WriteSettingDataToFile(bool music, bool effects) {
    SoundSettings::Write(music, effects);
}

namespace {
// Positions of the upper section: the box picture, title and labels are placed in the popup's box,
// the toggles in the upper picture.
const float kUpperY = 333;
const float kTitleY = 562;
const char kUpperBox[] = "setting/inner_upper_box.jpg";
const char kTitle[] = "setting/setting_title.png";
const SpriteLook kMusicLabel = {"setting/setting_a.png", {}, {{1, 0}, {450, 440}, 0}};
const SpriteLook kEffectsLabel = {"setting/setting_b.png", {}, {{1, 0}, {445, 370}, 0}};
const engine::Point kMusicToggle(445, 110);
const engine::Point kEffectsToggle(445, 40);

const char kBottomBox[] = "channel/setting/inner_bottom_box.png";
const float kBottomY = 155;
const char kArea[] = "blank.png";
// Two half areas side by side cover nearly the same strip as the wide one: 78 + 228 = 306 is where
// the second begins, and it ends at 534, against 535 for the wide area.
const engine::Size kHalfArea(228, 102);
const engine::Size kWideArea(457, 102);
const engine::Point kCsArea(78, 155);
const engine::Point kUserCenterArea(306, 155);
const engine::Point kVersionPosition(268, 272);
const float kVersionScale = 0.6f;
const char kUpdate[] = "setting/update_btn.png";
const char kUpdateSelected[] = "setting/update_btn_selected.png";
const float kUpdateY = 104;
const float kUpdateRightMargin = 24;
const int kChannelUC = 4;
const int kTextNoUpdate = 19;
}  // namespace

SettingLayer* SettingLayer::create() {
    return engine::createDefault<SettingLayer>();
}

// The base comes first because both sections place their parts in box_ and measure with width().
bool SettingLayer::init() {
    if (!PopUpConfirm::init()) return false;
    TopSectionInit();
    BottomSectionInit();
    // Without key events switched on, keyMenuClicked would not be reached.
    setKeypadEnabled(true);
    return true;
}

// The picture and the title have their anchor at the middle of the bottom edge, so half the
// popup's width centres them.
void SettingLayer::TopSectionInit() {
    const float half = static_cast<float>(width() / 2);
    engine::Sprite* upper = PlaceSprite(box_, {kUpperBox, {}, {{0.5f, 0}, {half, kUpperY}, 0}});
    PlaceSprite(box_, {kTitle, {}, {{0.5f, 0}, {half, kTitleY}, 0}});
    PlaceSprite(box_, kMusicLabel);
    PlaceSprite(box_, kEffectsLabel);

    std::vector<engine::MenuItem*> toggles;
    const struct {
        int tag;
        engine::Point position;
        bool on;
    } rows[] = {{kMusicTag, kMusicToggle, SoundSystem::isBGMEnabled()},
                {kEffectsTag, kEffectsToggle, SoundSystem::isEffectEnabled()}};
    // A toggle that cannot be made is left out, and the other row still works.
    for (const auto& row : rows) {
        engine::MenuItemToggle* toggle =
            MakeCheckBoxToggle(this, static_cast<engine::MenuSelector>(&SettingLayer::SettingChangeClicked));
        if (!toggle) continue;
        // The tag is how SettingChangeClicked tells the two toggles apart, since they share one
        // callback.
        toggle->setTag(row.tag);
        toggle->setAnchorPoint(engine::Point(0, 0));
        toggle->setPosition(row.position);
        // Index 0 means on and 1 means off; SettingChangeClicked reads the index the same way, so
        // the two must change together.
        toggle->setSelectedIndex(row.on ? 0 : 1);
        toggles.push_back(toggle);
    }
    // The toggles hang on the upper picture, whose bottom edge is at y 333 of the box. The music
    // toggle's 110 is thus 443 in the box, beside its label at 440, and the effects toggle's 40 is
    // 373, beside 370.
    if (engine::Menu* menu = engine::Menu::createWithArray(toggles)) {
        menu->setPosition(engine::Point(0, 0));
        (upper ? static_cast<engine::Node*>(upper) : box_)->addChild(menu);
    }
}

// The toggle has already flipped when this runs, so its index is the new state.
void SettingLayer::SettingChangeClicked(engine::Ref* sender) {
    auto* toggle = dynamic_cast<engine::MenuItemToggle*>(sender);
    if (!toggle) return;
    const bool on = toggle->getSelectedIndex() == 0;
    if (toggle->getTag() == kMusicTag) SoundSystem::setBGMEnabled(on);
    if (toggle->getTag() == kEffectsTag) SoundSystem::setEffectEnabled(on);
    // Both values are read back from the sound system, so the switch that was not tapped is stored
    // with its current state.
    WriteSettingDataToFile(SoundSystem::isBGMEnabled(), SoundSystem::isEffectEnabled());
}

// The tap areas and the version go into the box itself, while the update button goes into the
// bottom picture when there is one.
void SettingLayer::BottomSectionInit() {
    const float half = static_cast<float>(width() / 2);
    engine::Sprite* bottom = PlaceSprite(box_, {kBottomBox, {}, {{0.5f, 0}, {half, kBottomY}, 0}});

    std::vector<engine::MenuItem*> areas;
    const auto cs = static_cast<engine::MenuSelector>(&SettingLayer::OpenCSCenter);
    // Channel 4 splits the strip into customer service on the left and the account centre on the
    // right; other channels give the whole strip to customer service.
    if (Migration::GetLoginChannel() == kChannelUC) {
        areas.push_back(MakeAreaButton(kArea, kHalfArea, {0, 0}, kCsArea, this, cs));
        areas.push_back(MakeAreaButton(kArea, kHalfArea, {0, 0}, kUserCenterArea, this,
                                       static_cast<engine::MenuSelector>(&SettingLayer::OpenUserCenter)));
    } else {
        areas.push_back(MakeAreaButton(kArea, kWideArea, {0, 0}, kCsArea, this, cs));
    }
    // MakeAreaButton gives null on failure, and the menu must get real items only.
    areas.erase(std::remove(areas.begin(), areas.end(), nullptr), areas.end());
    if (engine::Menu* menu = engine::Menu::createWithArray(areas)) {
        menu->setPosition(engine::Point(0, 0));
        box_->addChild(menu);
    }

    if (NumberNode* version = NumberNode::create(
            NUMBER_TYPE_25, static_cast<unsigned>(Migration::GetGameShowingVersion()), true)) {
        version->setAnchorPoint(engine::Point(0, 0));
        version->setScale(kVersionScale);
        version->setPosition(kVersionPosition);
        box_->addChild(version);
    }

    // With no minor update the button shows the selected picture in both states, so a press does
    // not change its look; it still takes taps and answers with a text.
    const bool offered = Migration::instance()->is_need_minor_update();
    engine::Node* holder = bottom ? static_cast<engine::Node*>(bottom) : box_;
    // The button is anchored at its bottom right corner, so this is where its right edge lies, 24
    // short of the holder's. Without the bottom picture the box is the holder, and y becomes 155 +
    // 104 = 259 to keep the same height.
    const float right = bottom ? bottom->getContentSize().width - kUpdateRightMargin
                               : static_cast<float>(width()) - kUpdateRightMargin;
    const float y = bottom ? kUpdateY : kBottomY + kUpdateY;
    const ButtonLook update = {{offered ? kUpdate : kUpdateSelected, {}, {}, kUpdateSelected},
                               {{1, 0}, {right, y}}};
    PlaceButton(holder, update, this, static_cast<engine::MenuSelector>(&SettingLayer::VersionUpdateClicked));
}

// Nothing is saved here, as each toggle change has already been stored.
void SettingLayer::ConfirmButtonClick(engine::Ref*) {
    SceneManager::instance()->ChangeScene(SCENE_RANKING);
}

// The counter is a member, so presses add up from one call to the next.
void SettingLayer::keyMenuClicked() {
    VersionInfoMenuKey(menu_key_, this);
}

void SettingLayer::OpenCSCenter(engine::Ref*) {
    Platform::OpenUrlExternalBrowser(GetCustomerServiceURL());
}

void SettingLayer::OpenUserCenter(engine::Ref*) {
    Platform::PaygateUserCenter();
}

// The log is sent on every tap, whether or not an update follows. A forced or a minor update leads
// to DoUpdate, and only with neither does the text appear.
void SettingLayer::VersionUpdateClicked(engine::Ref*) {
    Logger::instance()->SendAllLogToServer();
    Migration* migration = Migration::instance();
    if (migration->is_need_enforce_update() || migration->is_need_minor_update()) {
        migration->DoUpdate();
        return;
    }
    ShowTextOk(this, kTextNoUpdate);
}
