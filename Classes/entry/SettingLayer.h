#pragma once
// The settings popup. Its toggles switch the music and the effects at once and store both; the
// bottom section opens customer service and, with channel login 4, the channel's account
// centre; the update button first uploads the client log, then opens the update page when the
// last pre-game check offered one (else says there is none). OK returns to the ranking hub.
// Thirteen quick menu-key presses open the version information.

#include "entry/VersionInfoPopup.h"
#include "widgets/PopUpConfirm.h"

class SettingLayer : public PopUpConfirm {
public:
    // Toggle tags.
    static constexpr int kMusicTag = 0;
    static constexpr int kEffectsTag = 1;

    // The sound switches as kept by shell/SoundSettings: after a first run ("setting_exist"
    // set) as stored, each false when missing; on the first run both on, and stored so.
    static void ReadSettingDataFromFile(bool& music, bool& effects);
    // Stores both switches and marks the settings as existing.
    static void WriteSettingDataToFile(bool music, bool effects);

    static SettingLayer* create();
    bool init() override;
    void ConfirmButtonClick(engine::Ref* sender) override;
    void keyMenuClicked() override;

    void TopSectionInit();
    void BottomSectionInit();
    // A toggle's change: its switch in the sound system, then both stored.
    void SettingChangeClicked(engine::Ref* sender);
    void OpenCSCenter(engine::Ref* sender);
    void OpenUserCenter(engine::Ref* sender);
    void VersionUpdateClicked(engine::Ref* sender);

private:
    MenuKeyCounter menu_key_;
};
