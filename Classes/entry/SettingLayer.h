#pragma once
// The settings screen's layer. For now it holds the two operations through which the screen
// reads and stores the sound switches (kept by shell/SoundSettings).

class SettingLayer {
public:
    // After a first run ("setting_exist" set): music and effects as stored, each false when
    // missing. On the first run: both on, and stored so.
    static void ReadSettingDataFromFile(bool& music, bool& effects);
    // Stores both switches and marks the settings as existing.
    static void WriteSettingDataToFile(bool music, bool effects);
};
