#include "entry/SettingLayer.h"

#include "shell/SoundSettings.h"

void SettingLayer::ReadSettingDataFromFile(bool& music, bool& effects) {
    SoundSettings::Read(music, effects);
}

void SettingLayer::WriteSettingDataToFile(bool music, bool effects) {
    SoundSettings::Write(music, effects);
}
