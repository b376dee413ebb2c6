#pragma once
// The game's only way to make sound: one background music track at a time and any number of
// short effects, each switched off and on by the player's settings. Every sound has its own
// operation with a fixed file under "sound_zolt/"; screens and the board only say what happened.
// Main thread only.

// Command for the game and bonus music; any other value stops the music.
enum SoundState {
    SOUND_PLAY = 0,
    SOUND_PAUSE = 1,
    SOUND_RESUME = 2,
    SOUND_STOP = 3,
};

// Fever start or end; other values play nothing.
enum FeverState {
    FEVER_START = 0,
    FEVER_END = 1,
};

class SoundSystem {
public:
    // Created on first use; reads the two switches from the settings (both on, and stored so,
    // on the first run).
    static SoundSystem* instance();
    // Test seam: the next use reads the switches from the settings again; no current music.
    static void Reset();

    // ---- Switches and music.
    static bool isBGMEnabled();
    static bool isEffectEnabled();
    // Off pauses the music. On resumes the track when the engine still counts it as playing (a
    // paused track does), else starts the lobby music.
    static void setBGMEnabled(bool on);
    // Effects already playing go on.
    static void setEffectEnabled(bool on);

    // With music on: another file than the current one stops the music and starts the file; the
    // current file starts again from its beginning only when it no longer plays.
    static void PlayBgm(const char* file, bool loop);
    static bool isBgmPlaying();
    static void PauseBgm();
    // Only while music is on.
    static void ResumeBgm();
    // The current file name is kept.
    static void StopBgm();
    static void AppEnterBackground();
    static void AppEnterForeground();
    // Shuts the audio engine down.
    static void AppEnd();

    static void ToogleSoundLoadingPlay(unsigned on, bool loop);
    // The lobby music.
    static void ToggleSoundPrePlay(bool on, bool loop);
    static void ToggleSoundGamePlay(SoundState state);
    static void ToggleSoundBonusPlay(SoundState state);

    // ---- Effects. Each returns or keeps the engine's effect id; 0 means none.
    // With effects on and a file: the engine plays it; else 0.
    static unsigned PlaySoundEffect(const char* file, bool loop);
    // The id becomes 0.
    static void StopSoundEffect(unsigned& id);
    static void PauseSoundEffect(unsigned& id);
    static void ResumeSoundEffect(unsigned& id);

    // Combos 0 and 1 play the first combo sound, 2 to 7 their own, 8 and above the fever one.
    static void PlaySoundCombo(unsigned combo, bool);
    static void PlaySoundFever(FeverState state);
    static void PlaySoundItemBoom(bool loop);
    // On: the looping time-up sound (one at a time); off: stops it.
    static void PlaySoundEffectTimeup(bool on);
    // Random picks: one number from the game's generator per call.
    static void PlaySoundEffectFighting();
    static void PlaySoundEffectButton();
    static void PlaySoundEffectBird();

    static void PlaySoundSpecialZolt(bool) {}
    static void PlaySoundSceneLogo() {}
    static void PlaySoundEffectFighting2() {}

    static void PlaySoundReady();
    static void PlaySoundGo();
    static void PlaySoundEnd();
    static void PlaySoundFeverStart();
    static void PlaySoundItemDragon();
    static void PlaySoundItemPaint();
    static void PlaySoundItemHint();
    static void PlaySoundItemTime();
    static void PlaySoundItemShield();
    static void PlaySoundItemPanda();
    static void PlaySoundLogo();
    static void PlaySoundSceneBest();
    static void PlaySoundSceneLevelup();
    static void PlaySoundSceneRankup();
    static void PlaySoundEffectHeart();
    static void PlaySoundEffectScore();
    static void PlaySoundEffectHeartMove();
    static void PlaySoundEffectRankup();
    static void PlaySoundEffectBtnStart();
    static void PlaySoundEffectItemOn();
    static void PlaySoundEffectItemOff();
    static void PlaySoundEffectGashaStart();
    static void PlaySoundEffectGashaProg();
    static void PlaySoundEffectPandaJump();
    static void PlaySoundEffectPandaDrop();
    static void PlaySoundEffectPandaCoinDrop();
    static void PlaySoundEffectLaser();
    static void PlaySoundEffectCoin();

private:
    SoundSystem();

    bool bgm_enabled_ = true;
    bool effect_enabled_ = true;
};
