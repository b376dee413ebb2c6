#pragma once
// The two sound switches (music, effects) as kept in the user-default store. The first read on a
// fresh store turns both on and stores them so.

namespace SoundSettings {

// After a first run ("setting_exist" set): music and effects as stored, each false when missing.
// On the first run: both on, and stored so.
void Read(bool& music, bool& effects);
// Stores both switches and marks the settings as existing.
void Write(bool music, bool effects);

}  // namespace SoundSettings
