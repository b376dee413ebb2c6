/*
 * Plays music and effects through AudioEngine, gated by two switches that are read from
 * SoundSettings when the single instance is created. Music starts in PlayBgm, which remembers the
 * last file so that asking again for the playing track does not restart it. Effects start in
 * PlaySoundEffect, whose id 0 means that nothing was started. The named methods choose a file, a
 * few of them at random, and pass it to one of these two. The setters here change the switches in
 * memory only and do not write them to SoundSettings.
 */
#include "shell/SoundSystem.h"

#include <memory>
#include <string>

#include "engine/services/AudioEngine.h"
#include "shell/RandomWrapper.h"
#include "shell/SoundSettings.h"

namespace {

const char kBgmLoading[] = "sound_zolt/bgm_loading.mp3";
const char kBgmPre[] = "sound_zolt/bgm_pre.mp3";
const char kBgmGame[] = "sound_zolt/bgm_game.mp3";
const char kBgmBonus[] = "sound_zolt/bgm_bonus.mp3";

// Entries 0-13 are combo1 to combo14, entry 14 the fever combo; combos from 8 on take entry 14,
// so combo8 to combo14 are never played.
const char* const kComboSounds[15] = {
    "sound_zolt/combo1.mp3",  "sound_zolt/combo2.mp3",  "sound_zolt/combo3.mp3",
    "sound_zolt/combo4.mp3",  "sound_zolt/combo5.mp3",  "sound_zolt/combo6.mp3",
    "sound_zolt/combo7.mp3",  "sound_zolt/combo8.mp3",  "sound_zolt/combo9.mp3",
    "sound_zolt/combo10.mp3", "sound_zolt/combo11.mp3", "sound_zolt/combo12.mp3",
    "sound_zolt/combo13.mp3", "sound_zolt/combo14.mp3", "sound_zolt/combo_fever.mp3",
};

const char* const kButtonSounds[3] = {
    "sound_zolt/effect_btn_a.mp3",
    "sound_zolt/effect_btn_b.mp3",
    "sound_zolt/effect_btn_c.mp3",
};

const char* const kBirdSounds[4] = {
    "sound_zolt/effect_bird_01.mp3",
    "sound_zolt/effect_bird_02.mp3",
    "sound_zolt/effect_bird_03.mp3",
    "sound_zolt/effect_bird_04.mp3",
};

// The last file PlayBgm started; kept across stops and pauses.
std::string& currentBgm() {
    static std::string file;
    return file;
}

// The looping time-up effect, 0 when none.
unsigned g_timeup_id = 0;

engine::AudioEngine* audio() {
    return engine::AudioEngine::getInstance();
}

// The effect's id is dropped, so a sound started here cannot be stopped, paused or resumed through
// the id-based methods.
void playOnce(const char* file) {
    SoundSystem::PlaySoundEffect(file, false);
}

// Tracks started here do not loop. States other than play, pause and resume stop the music,
// whichever file is named.
void toggleMusic(const char* file, SoundState state) {
    switch (state) {
        case SOUND_PLAY:
            SoundSystem::PlayBgm(file, false);
            break;
        case SOUND_PAUSE:
            SoundSystem::PauseBgm();
            break;
        case SOUND_RESUME:
            SoundSystem::ResumeBgm();
            break;
        default:
            SoundSystem::StopBgm();
            break;
    }
}

}  // namespace

// Holding the instance in a resettable pointer lets Reset destroy it and the next instance() call
// build a new one, which reads the stored switches again.
static std::unique_ptr<SoundSystem>& TheSoundSystem() {
    static std::unique_ptr<SoundSystem> sound;
    return sound;
}

SoundSystem* SoundSystem::instance() {
    std::unique_ptr<SoundSystem>& sound = TheSoundSystem();
    if (!sound) sound.reset(new SoundSystem());
    return sound.get();
}

// The track name and the time-up id live outside the instance, so they are cleared separately.
// With the name empty, the next PlayBgm treats its file as a new track. Sounds already playing are
// not stopped here.
void SoundSystem::Reset() {
    TheSoundSystem().reset();
    currentBgm().clear();
    g_timeup_id = 0;
}

SoundSystem::SoundSystem() {
    SoundSettings::Read(bgm_enabled_, effect_enabled_);
}

bool SoundSystem::isBGMEnabled() {
    return instance()->bgm_enabled_;
}

bool SoundSystem::isEffectEnabled() {
    return instance()->effect_enabled_;
}

// The switch is stored first because ResumeBgm and PlayBgm both test it and would otherwise do
// nothing. Turning music off only pauses it. Turning it on when the engine reports nothing playing
// starts the looping bgm_pre track, whichever track was heard last.
void SoundSystem::setBGMEnabled(bool on) {
    instance()->bgm_enabled_ = on;
    if (!on) {
        PauseBgm();
    } else if (isBgmPlaying()) {
        ResumeBgm();
    } else {
        ToggleSoundPrePlay(true, true);
    }
}

void SoundSystem::setEffectEnabled(bool on) {
    instance()->effect_enabled_ = on;
}

// Names are compared by content. With bgm_pre playing, a second request for it changes nothing,
// not even the loop setting, while bgm_game stops it and starts anew. After StopBgm the remembered
// name still matches, so the same file is simply started again.
void SoundSystem::PlayBgm(const char* file, bool loop) {
    if (!isBGMEnabled() || !file) return;
    std::string& current = currentBgm();
    if (current != file) {
        audio()->stopBackgroundMusic();
        audio()->playBackgroundMusic(file, loop);
        current = file;
        return;
    }
    if (audio()->isBackgroundMusicPlaying()) return;
    audio()->playBackgroundMusic(file, loop);
}

bool SoundSystem::isBgmPlaying() {
    return audio()->isBackgroundMusicPlaying();
}

void SoundSystem::PauseBgm() {
    audio()->pauseBackgroundMusic();
}

// The test keeps a return to the foreground from reviving music that was switched off.
void SoundSystem::ResumeBgm() {
    if (isBGMEnabled()) audio()->resumeBackgroundMusic();
}

void SoundSystem::StopBgm() {
    audio()->stopBackgroundMusic();
}

void SoundSystem::AppEnterBackground() {
    PauseBgm();
}

void SoundSystem::AppEnterForeground() {
    ResumeBgm();
}

void SoundSystem::AppEnd() {
    audio()->end();
}

void SoundSystem::ToogleSoundLoadingPlay(unsigned on, bool loop) {
    if (on)
        PlayBgm(kBgmLoading, loop);
    else
        StopBgm();
}

void SoundSystem::ToggleSoundPrePlay(bool on, bool loop) {
    if (on)
        PlayBgm(kBgmPre, loop);
    else
        StopBgm();
}

void SoundSystem::ToggleSoundGamePlay(SoundState state) {
    toggleMusic(kBgmGame, state);
}

void SoundSystem::ToggleSoundBonusPlay(SoundState state) {
    toggleMusic(kBgmBonus, state);
}

// With effects off or a null file the result is 0, which the stop, pause and resume methods take
// as no effect.
unsigned SoundSystem::PlaySoundEffect(const char* file, bool loop) {
    if (!isEffectEnabled() || !file) return 0;
    return audio()->playEffect(file, loop);
}

// The caller's id is zeroed, so stopping twice does nothing the second time. The effect switch is
// not consulted, so a loop can still be ended after effects are turned off.
void SoundSystem::StopSoundEffect(unsigned& id) {
    if (id != 0) audio()->stopEffect(id);
    id = 0;
}

// Unlike a stop, this leaves the id as it is, because ResumeSoundEffect needs it.
void SoundSystem::PauseSoundEffect(unsigned& id) {
    if (id != 0) audio()->pauseEffect(id);
}

void SoundSystem::ResumeSoundEffect(unsigned& id) {
    if (id != 0) audio()->resumeEffect(id);
}

void SoundSystem::PlaySoundCombo(unsigned combo, bool) {
    if (!isEffectEnabled()) return;
    // Combo 0 shares entry 0 with combo 1, which avoids the unsigned wrap of 0 - 1. Combo 7 gives
    // index 6 and plays combo7; combo 8 gives index 7, which the next line moves to 14.
    unsigned index = combo == 0 ? 0 : combo - 1;
    if (index > 6) index = 14;
    playOnce(kComboSounds[index]);
}

// States other than start and end play nothing.
void SoundSystem::PlaySoundFever(FeverState state) {
    if (state == FEVER_START)
        playOnce("sound_zolt/game_fever_start.mp3");
    else if (state == FEVER_END)
        playOnce("sound_zolt/game_fever_end.mp3");
}

void SoundSystem::PlaySoundItemBoom(bool loop) {
    PlaySoundEffect("sound_zolt/item_boom.mp3", loop);
}

void SoundSystem::PlaySoundEffectTimeup(bool on) {
    // A second "on" replaces the loop instead of leaving one that nothing could stop.
    StopSoundEffect(g_timeup_id);
    // With effects off this stores 0, so g_timeup_id correctly says that no loop is running.
    if (on) g_timeup_id = PlaySoundEffect("sound_zolt/effect_timeup.mp3", true);
}

void SoundSystem::PlaySoundEffectFighting() {
    // Rand(2) gives 0 or 1, so both files are equally likely.
    playOnce(Rand(2) == 1 ? "sound_zolt/effect_fighting.mp3" : "sound_zolt/effect_fighting2.mp3");
}

void SoundSystem::PlaySoundEffectButton() {
    // Rand100 gives 0..99, so the remainder is 0 for 34 of the values and 1 or 2 for 33 each; the
    // first sound is very slightly favoured.
    playOnce(kButtonSounds[Rand100() % 3]);
}

void SoundSystem::PlaySoundEffectBird() {
    // Draws 0..13 and plays only for 0..3, so about two calls in seven are heard. The draw comes
    // before the effect switch is tested, so a seeded game's random sequence is the same with
    // effects on or off.
    const unsigned n = Rand(14);
    if (n < 4) playOnce(kBirdSounds[n]);
}

void SoundSystem::PlaySoundReady() {
    playOnce("sound_zolt/game_ready.mp3");
}
void SoundSystem::PlaySoundGo() {
    playOnce("sound_zolt/game_go.mp3");
}
void SoundSystem::PlaySoundEnd() {
    playOnce("sound_zolt/game_end.mp3");
}
// Plays the same file as PlaySoundFever(FEVER_START), so calling both would sound it twice.
void SoundSystem::PlaySoundFeverStart() {
    playOnce("sound_zolt/game_fever_start.mp3");
}
void SoundSystem::PlaySoundItemDragon() {
    playOnce("sound_zolt/item_dragon.mp3");
}
void SoundSystem::PlaySoundItemPaint() {
    playOnce("sound_zolt/item_paint.mp3");
}
void SoundSystem::PlaySoundItemHint() {
    playOnce("sound_zolt/item_hint.mp3");
}
void SoundSystem::PlaySoundItemTime() {
    playOnce("sound_zolt/item_time.mp3");
}
void SoundSystem::PlaySoundItemShield() {
    playOnce("sound_zolt/item_shield.mp3");
}
void SoundSystem::PlaySoundItemPanda() {
    playOnce("sound_zolt/item_panda.mp3");
}
void SoundSystem::PlaySoundLogo() {
    playOnce("sound_zolt/scene_dev.mp3");
}
void SoundSystem::PlaySoundSceneBest() {
    playOnce("sound_zolt/scene_bestscore.mp3");
}
void SoundSystem::PlaySoundSceneLevelup() {
    playOnce("sound_zolt/scene_levelup.mp3");
}
void SoundSystem::PlaySoundSceneRankup() {
    playOnce("sound_zolt/scene_rankup.mp3");
}
void SoundSystem::PlaySoundEffectHeart() {
    playOnce("sound_zolt/effect_heart.mp3");
}
void SoundSystem::PlaySoundEffectScore() {
    playOnce("sound_zolt/effect_score.mp3");
}
void SoundSystem::PlaySoundEffectHeartMove() {
    playOnce("sound_zolt/effect_heartmove.mp3");
}
// Uses its own file, effect_rankup, and not the scene_rankup of PlaySoundSceneRankup.
void SoundSystem::PlaySoundEffectRankup() {
    playOnce("sound_zolt/effect_rankup.mp3");
}
void SoundSystem::PlaySoundEffectBtnStart() {
    playOnce("sound_zolt/effect_btn_start.mp3");
}
void SoundSystem::PlaySoundEffectItemOn() {
    playOnce("sound_zolt/effect_itemon.mp3");
}
void SoundSystem::PlaySoundEffectItemOff() {
    playOnce("sound_zolt/effect_itemoff.mp3");
}
void SoundSystem::PlaySoundEffectGashaStart() {
    playOnce("sound_zolt/effect_gashainit.mp3");
}
void SoundSystem::PlaySoundEffectGashaProg() {
    playOnce("sound_zolt/effect_gasha.mp3");
}
void SoundSystem::PlaySoundEffectPandaJump() {
    playOnce("sound_zolt/effect_pandajump.mp3");
}
void SoundSystem::PlaySoundEffectPandaDrop() {
    playOnce("sound_zolt/effect_pandadrop.mp3");
}
void SoundSystem::PlaySoundEffectPandaCoinDrop() {
    playOnce("sound_zolt/effect_pandacoindrop.mp3");
}
void SoundSystem::PlaySoundEffectLaser() {
    playOnce("sound_zolt/effect_laser.mp3");
}
void SoundSystem::PlaySoundEffectCoin() {
    playOnce("sound_zolt/effect_coin.mp3");
}
