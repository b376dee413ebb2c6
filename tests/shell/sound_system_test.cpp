/*
 * Drives the sound system's static calls and compares them with what reaches the recording audio
 * engine, either as raw calls or as played effects with file, loop flag and id. Most tests repeat
 * one cycle: make a call, then take the record, which also empties it so that the next check sees
 * just the newer calls. The music and effect switches come from the key store, so a test that
 * needs them set from the start stores them before the sound system first reads them. Random
 * choices are made repeatable by scripting the shared generator.
 */
#include <functional>

#include "engine/base/UserDefault.h"
#include "entry/SettingLayer.h"
#include "shell/EnvSoundNode.h"
#include "shell/RandomWrapper.h"
#include "shell/SoundSystem.h"
#include "support/game/GameHarness.h"

namespace zolt::test {
namespace {

using engine::AudioCall;

class SoundSystemTest : public GameHarness {
protected:
    // Stores the switches as the settings screen would, before the sound system first reads them.
    void storeSwitches(bool music, bool effects) { SettingLayer::WriteSettingDataToFile(music, effects); }

    engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }

    // The music calls of the recorder since the last take, without the playing queries.
    std::vector<AudioCall> takeMusicCalls() {
        std::vector<AudioCall> out;
        // The take empties the whole record, so effect calls are consumed here as well; they stay
        // in the result, as just the playing query is filtered out by its op name.
        for (const AudioCall& c : takeAudioCalls())
            if (c.op != "isBackgroundMusicPlaying") out.push_back(c);
        return out;
    }
};

// Arguments are compared as text: a loop flag is "true" or "false" and an effect id its decimal
// digits, so callers convert ids with std::to_string. The third field is left empty.
AudioCall call(const char* op, std::vector<std::string> args = {}) {
    return AudioCall{op, std::move(args), ""};
}

TEST_F(SoundSystemTest, SwitchesComeFromTheSettingsAndAreStoredOnTheFirstRun) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // Both start as false, so the true values expected after the first run can only have been set
    // by the read.
    bool music = false, effects = false;
    SettingLayer::ReadSettingDataFromFile(music, effects);  // first run
    EXPECT_TRUE(music);
    EXPECT_TRUE(effects);
    EXPECT_TRUE(store->getBoolForKey("setting_exist"));
    EXPECT_TRUE(store->getBoolForKey("is_background_enabled"));
    EXPECT_TRUE(store->getBoolForKey("is_effect_enabled"));

    struct Case {
        const char* musicText;  // null: key missing
        const char* effectsText;
        bool music, effects;
    } cases[] = {
        {"false", "true", false, true},
        {"true", "false", true, false},
        {nullptr, nullptr, false, false},
        {"true", nullptr, true, false},
    };
    for (const Case& c : cases) {
        // A row writes just the keys it names, so both are removed first; otherwise a value of the
        // previous row would stand in for a missing one. setting_exist stays, so these reads are
        // no first run, and the row with two missing keys gives false, false instead of the first
        // run's true, true.
        store->deleteValueForKey("is_background_enabled");
        store->deleteValueForKey("is_effect_enabled");
        if (c.musicText) store->setStringForKey("is_background_enabled", c.musicText);
        if (c.effectsText) store->setStringForKey("is_effect_enabled", c.effectsText);
        SettingLayer::ReadSettingDataFromFile(music, effects);
        EXPECT_EQ(music, c.music);
        EXPECT_EQ(effects, c.effects);
        EXPECT_EQ(store->hasKey("is_background_enabled"), c.musicText != nullptr);  // reading stores nothing
    }

    SettingLayer::WriteSettingDataToFile(false, true);
    // Reading the store again shows that the write reached storage and was not just held in
    // memory.
    store->reload();
    // With true as the default, a missing key would fail this check; it takes a stored false to
    // pass.
    EXPECT_FALSE(store->getBoolForKey("is_background_enabled", true));
    EXPECT_TRUE(store->getBoolForKey("is_effect_enabled"));
    EXPECT_FALSE(SoundSystem::isBGMEnabled());
    EXPECT_TRUE(SoundSystem::isEffectEnabled());
}

TEST_F(SoundSystemTest, WithEffectsOffNoEffectPlays) {
    storeSwitches(true, false);
    // The file exists, so the silence below comes from the switch and not from a missing file. The
    // same file is played at the end, once effects are on.
    writeSilentMp3("sound_zolt/effect_heart.mp3");
    // Combos 3 and 9 lie on either side of the limit from which the fever file is used, and
    // time-up is tried both on and off, because these take different branches.
    const std::function<void()> ops[] = {
        [] { EXPECT_EQ(SoundSystem::PlaySoundEffect("sound_zolt/effect_heart.mp3", false), 0u); },
        [] { SoundSystem::PlaySoundCombo(3, false); },
        [] { SoundSystem::PlaySoundCombo(9, true); },
        [] { SoundSystem::PlaySoundFever(FEVER_START); },
        [] { SoundSystem::PlaySoundItemBoom(true); },
        [] { SoundSystem::PlaySoundEffectTimeup(true); },
        [] { SoundSystem::PlaySoundEffectTimeup(false); },
        [] { SoundSystem::PlaySoundEffectFighting(); },
        [] { SoundSystem::PlaySoundEffectButton(); },
        [] { SoundSystem::PlaySoundEffectBird(); },
        [] { SoundSystem::PlaySoundReady(); },
        [] { SoundSystem::PlaySoundEffectHeart(); },
        [] { SoundSystem::PlaySoundEffectCoin(); },
    };
    for (const auto& op : ops) op();
    // Checked once after the whole list: a single recorded call from any of them, even a stop,
    // fails it.
    EXPECT_TRUE(takeAudioCalls().empty());

    SoundSystem::setEffectEnabled(true);
    EXPECT_NE(SoundSystem::PlaySoundEffect("sound_zolt/effect_heart.mp3", false), 0u);
    // A null name gives id 0 even with effects on and leaves no record, so the one effect counted
    // below is that of the call before.
    EXPECT_EQ(SoundSystem::PlaySoundEffect(nullptr, false), 0u);
    ASSERT_EQ(takePlayedEffects().size(), 1u);
}

// Combo 0 shares the file of combo 1, 2 and 7 use their own number, and 8 is the first to give the
// fever file. The largest unsigned value guards the comparison: read as a signed int it would be
// -1 and fall on the low side. No sound files are written here, so the checks rest on the
// requested name and loop flag, not on the id.
TEST_F(SoundSystemTest, ComboPicksItsFileAndEveryComboFromEightTheFeverOne) {
    struct Case {
        unsigned combo;
        const char* file;
    } cases[] = {
        {0, "sound_zolt/combo1.mp3"},
        {1, "sound_zolt/combo1.mp3"},
        {2, "sound_zolt/combo2.mp3"},
        {7, "sound_zolt/combo7.mp3"},
        {8, "sound_zolt/combo_fever.mp3"},
        {30, "sound_zolt/combo_fever.mp3"},
        {0xFFFFFFFFu, "sound_zolt/combo_fever.mp3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.combo);
        SoundSystem::PlaySoundCombo(c.combo, false);
        const std::vector<PlayedEffect> played = takePlayedEffects();
        ASSERT_EQ(played.size(), 1u);
        EXPECT_EQ(played[0].file, c.file);
        EXPECT_FALSE(played[0].loop);
    }
}

TEST_F(SoundSystemTest, PlayBgmStartsANewFileRestartsOnlyAStoppedOneAndNothingWhileMusicIsOff) {
    writeSilentMp3("sound_zolt/bgm_pre.mp3", 40);
    writeSilentMp3("sound_zolt/bgm_game.mp3", 40);
    // Creating the instance first and dropping its calls keeps anything recorded during its
    // start-up out of the first expectation.
    SoundSystem::instance();
    takeAudioCalls();

    // A new file brings a stop before the play, even though no track was started before it in this
    // test.
    SoundSystem::PlayBgm("sound_zolt/bgm_pre.mp3", true);  // a new file
    EXPECT_EQ(takeMusicCalls(),
              (std::vector<AudioCall>{call("stopBackgroundMusic", {"false"}),
                                      call("playBackgroundMusic", {"sound_zolt/bgm_pre.mp3", "true"})}));
    SoundSystem::PlayBgm("sound_zolt/bgm_pre.mp3", true);  // already playing
    EXPECT_TRUE(takeMusicCalls().empty());
    // The list checked below holds this pause and nothing else, so PlayBgm() on a paused track
    // neither restarts nor resumes it.
    SoundSystem::PauseBgm();
    SoundSystem::PlayBgm("sound_zolt/bgm_pre.mp3", true);  // paused still counts as playing
    EXPECT_EQ(takeMusicCalls(), (std::vector<AudioCall>{call("pauseBackgroundMusic")}));
    // The one stop expected below is this call's own. The file is still the current one, so
    // PlayBgm() goes straight to the play, without the stop that a change of file brings.
    SoundSystem::StopBgm();
    SoundSystem::PlayBgm("sound_zolt/bgm_pre.mp3", false);  // the same file after a stop
    EXPECT_EQ(takeMusicCalls(),
              (std::vector<AudioCall>{call("stopBackgroundMusic", {"false"}),
                                      call("playBackgroundMusic", {"sound_zolt/bgm_pre.mp3", "false"})}));
    EXPECT_TRUE(SoundSystem::isBgmPlaying());

    // The game music is another file, so a stop comes first again; it starts with the loop flag
    // false.
    SoundSystem::ToggleSoundGamePlay(SOUND_PLAY);
    EXPECT_EQ(takeMusicCalls(),
              (std::vector<AudioCall>{call("stopBackgroundMusic", {"false"}),
                                      call("playBackgroundMusic", {"sound_zolt/bgm_game.mp3", "false"})}));
    // Five calls leave four records: the repeated play adds none, pause and resume add one each,
    // and the last two add a stop each. The bonus stop is sent although the game music is the
    // current track, and a state with the number 7 ends as a stop too.
    SoundSystem::ToggleSoundGamePlay(SOUND_PLAY);  // already playing
    SoundSystem::ToggleSoundGamePlay(SOUND_PAUSE);
    SoundSystem::ToggleSoundGamePlay(SOUND_RESUME);
    SoundSystem::ToggleSoundBonusPlay(SOUND_STOP);
    SoundSystem::ToggleSoundGamePlay(static_cast<SoundState>(7));
    EXPECT_EQ(takeMusicCalls(),
              (std::vector<AudioCall>{call("pauseBackgroundMusic"), call("resumeBackgroundMusic"),
                                      call("stopBackgroundMusic", {"false"}),
                                      call("stopBackgroundMusic", {"false"})}));

    // Whatever the switch itself sends to the engine is dropped by the take, so the empty record
    // below speaks for the four calls that follow.
    SoundSystem::setBGMEnabled(false);
    takeAudioCalls();
    SoundSystem::PlayBgm("sound_zolt/bgm_pre.mp3", true);
    SoundSystem::ToggleSoundPrePlay(true, true);
    SoundSystem::ResumeBgm();
    SoundSystem::PlayBgm(nullptr, true);
    // The unfiltered take is used on purpose: with music off not even a playing query may reach
    // the engine.
    EXPECT_TRUE(takeAudioCalls().empty());
}

TEST_F(SoundSystemTest, MusicOnAgainResumesAPausedTrackAndOtherwiseStartsTheLobbyMusic) {
    writeSilentMp3("sound_zolt/bgm_pre.mp3", 40);
    writeSilentMp3("sound_zolt/bgm_game.mp3", 40);
    SoundSystem::ToggleSoundGamePlay(SOUND_PLAY);
    SoundSystem::setBGMEnabled(false);
    EXPECT_TRUE(SoundSystem::isBgmPlaying());  // paused, not stopped
    takeAudioCalls();

    // The paused track is still there, so switching on sends a single resume, with neither a stop
    // nor a play that would begin it again.
    SoundSystem::setBGMEnabled(true);
    EXPECT_EQ(takeMusicCalls(), (std::vector<AudioCall>{call("resumeBackgroundMusic")}));
    EXPECT_TRUE(SoundSystem::isBGMEnabled());

    // The game music ends by itself while music is off: on again starts the lobby music, looping.
    SoundSystem::setBGMEnabled(false);
    // The track ends without StopBgm(), so the current file is still the game music. Starting the
    // lobby music is therefore a change of file, and a stop comes before its play.
    audio()->finishBackgroundMusic();
    takeAudioCalls();
    SoundSystem::setBGMEnabled(true);
    EXPECT_EQ(takeMusicCalls(),
              (std::vector<AudioCall>{call("stopBackgroundMusic", {"false"}),
                                      call("playBackgroundMusic", {"sound_zolt/bgm_pre.mp3", "true"})}));

    // After a stop, likewise (the lobby music is now current: started again from its beginning).
    SoundSystem::StopBgm();
    SoundSystem::setBGMEnabled(false);
    takeAudioCalls();
    SoundSystem::setBGMEnabled(true);
    EXPECT_EQ(takeMusicCalls(),
              (std::vector<AudioCall>{call("playBackgroundMusic", {"sound_zolt/bgm_pre.mp3", "true"})}));

    // Background and foreground pause and resume; the foreground leaves music switched off alone.
    SoundSystem::AppEnterBackground();
    SoundSystem::AppEnterForeground();
    EXPECT_EQ(takeMusicCalls(),
              (std::vector<AudioCall>{call("pauseBackgroundMusic"), call("resumeBackgroundMusic")}));
    SoundSystem::setBGMEnabled(false);
    SoundSystem::AppEnterBackground();
    // Emptied after the background call, so the check covers the foreground alone: it must not
    // resume a track while its switch is off.
    takeAudioCalls();
    SoundSystem::AppEnterForeground();
    EXPECT_TRUE(takeAudioCalls().empty());
}

TEST_F(SoundSystemTest, TimeUpLoopsUntilSwitchedOff) {
    writeSilentMp3("sound_zolt/effect_timeup.mp3");
    SoundSystem::PlaySoundEffectTimeup(false);  // none playing
    EXPECT_TRUE(takeAudioCalls().empty());

    SoundSystem::PlaySoundEffectTimeup(true);
    std::vector<PlayedEffect> played = takePlayedEffects();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].file, "sound_zolt/effect_timeup.mp3");
    EXPECT_TRUE(played[0].loop);
    const unsigned first = played[0].id;
    // Id 0 means that nothing was started, which would make the checks on this id below
    // meaningless, so the test ends here in that case.
    ASSERT_NE(first, 0u);

    // A second "on" leaves one loop, not two.
    SoundSystem::PlaySoundEffectTimeup(true);
    EXPECT_FALSE(audio()->isEffectPlaying(first));
    // This looks at the record without emptying it, so that takePlayedEffects() can still find the
    // second play. The two entries are the stop of the first loop and then the new play; the other
    // order would let both loops sound together for a moment.
    std::vector<AudioCall> calls = audioCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], call("stopEffect", {std::to_string(first)}));
    const unsigned second = takePlayedEffects().at(0).id;
    EXPECT_TRUE(audio()->isEffectPlaying(second));

    SoundSystem::PlaySoundEffectTimeup(false);
    EXPECT_FALSE(audio()->isEffectPlaying(second));
    EXPECT_EQ(takeAudioCalls(), (std::vector<AudioCall>{call("stopEffect", {std::to_string(second)})}));
    // The first "off" has cleared the remembered id. If it were kept, this call would send a
    // second stopEffect for a loop that has already ended.
    SoundSystem::PlaySoundEffectTimeup(false);
    EXPECT_TRUE(takeAudioCalls().empty());
}

TEST_F(SoundSystemTest, EffectIdsAreStoppedPausedAndResumedOnlyWhenNotZero) {
    writeSilentMp3("sound_zolt/item_boom.mp3");
    // StopSoundEffect() writes to its argument, so it needs a variable and not a literal 0.
    unsigned none = 0;
    SoundSystem::StopSoundEffect(none);
    SoundSystem::PauseSoundEffect(none);
    SoundSystem::ResumeSoundEffect(none);
    EXPECT_TRUE(takeAudioCalls().empty());

    unsigned id = SoundSystem::PlaySoundEffect("sound_zolt/item_boom.mp3", true);
    ASSERT_NE(id, 0u);
    // Stopping sets id to 0, so a copy is kept to build the expected arguments afterwards.
    const unsigned kept = id;
    SoundSystem::PauseSoundEffect(id);
    SoundSystem::ResumeSoundEffect(id);
    SoundSystem::StopSoundEffect(id);
    EXPECT_EQ(id, 0u);
    const std::vector<AudioCall> calls = takeAudioCalls();
    // Four calls: the play itself is the first, then pause, resume and stop in the order they were
    // made.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[1], call("pauseEffect", {std::to_string(kept)}));
    EXPECT_EQ(calls[2], call("resumeEffect", {std::to_string(kept)}));
    EXPECT_EQ(calls[3], call("stopEffect", {std::to_string(kept)}));

    // The same file has just played, so the id 0 that follows comes from AppEnd() and not from a
    // missing file.
    SoundSystem::AppEnd();
    EXPECT_EQ(SoundSystem::PlaySoundEffect("sound_zolt/item_boom.mp3", false), 0u);
}

TEST_F(SoundSystemTest, EachOneShotPlaysItsOwnFileOnce) {
    struct Case {
        // Functions without parameters are stored directly. Those that take an argument are
        // wrapped in a lambda without captures, which converts to the same plain pointer type.
        void (*op)();
        const char* file;
    } cases[] = {
        {&SoundSystem::PlaySoundReady, "game_ready.mp3"},
        {&SoundSystem::PlaySoundGo, "game_go.mp3"},
        {&SoundSystem::PlaySoundEnd, "game_end.mp3"},
        {&SoundSystem::PlaySoundFeverStart, "game_fever_start.mp3"},
        {[] { SoundSystem::PlaySoundFever(FEVER_START); }, "game_fever_start.mp3"},
        {[] { SoundSystem::PlaySoundFever(FEVER_END); }, "game_fever_end.mp3"},
        {[] { SoundSystem::PlaySoundItemBoom(false); }, "item_boom.mp3"},
        {&SoundSystem::PlaySoundItemDragon, "item_dragon.mp3"},
        {&SoundSystem::PlaySoundItemPaint, "item_paint.mp3"},
        {&SoundSystem::PlaySoundItemHint, "item_hint.mp3"},
        {&SoundSystem::PlaySoundItemTime, "item_time.mp3"},
        {&SoundSystem::PlaySoundItemShield, "item_shield.mp3"},
        {&SoundSystem::PlaySoundItemPanda, "item_panda.mp3"},
        {&SoundSystem::PlaySoundLogo, "scene_dev.mp3"},
        {&SoundSystem::PlaySoundSceneBest, "scene_bestscore.mp3"},
        {&SoundSystem::PlaySoundSceneLevelup, "scene_levelup.mp3"},
        {&SoundSystem::PlaySoundSceneRankup, "scene_rankup.mp3"},
        {&SoundSystem::PlaySoundEffectHeart, "effect_heart.mp3"},
        {&SoundSystem::PlaySoundEffectScore, "effect_score.mp3"},
        {&SoundSystem::PlaySoundEffectHeartMove, "effect_heartmove.mp3"},
        {&SoundSystem::PlaySoundEffectRankup, "effect_rankup.mp3"},
        {&SoundSystem::PlaySoundEffectBtnStart, "effect_btn_start.mp3"},
        {&SoundSystem::PlaySoundEffectItemOn, "effect_itemon.mp3"},
        {&SoundSystem::PlaySoundEffectItemOff, "effect_itemoff.mp3"},
        {&SoundSystem::PlaySoundEffectGashaStart, "effect_gashainit.mp3"},
        {&SoundSystem::PlaySoundEffectGashaProg, "effect_gasha.mp3"},
        {&SoundSystem::PlaySoundEffectPandaJump, "effect_pandajump.mp3"},
        {&SoundSystem::PlaySoundEffectPandaDrop, "effect_pandadrop.mp3"},
        {&SoundSystem::PlaySoundEffectPandaCoinDrop, "effect_pandacoindrop.mp3"},
        {&SoundSystem::PlaySoundEffectLaser, "effect_laser.mp3"},
        {&SoundSystem::PlaySoundEffectCoin, "effect_coin.mp3"},
    };
    // The generated tree when it was built, else a silent file written for each.
    const bool generated = useGeneratedResources();
    for (const Case& c : cases) {
        const std::string file = std::string("sound_zolt/") + c.file;
        SCOPED_TRACE(file);
        if (!generated) writeSilentMp3(file);
        c.op();
        // Taking inside the loop ties the single play to this row's call and leaves the record
        // empty for the silent calls after the loop.
        const std::vector<PlayedEffect> played = takePlayedEffects();
        ASSERT_EQ(played.size(), 1u);
        EXPECT_EQ(played[0].file, file);
        EXPECT_FALSE(played[0].loop);
        EXPECT_NE(played[0].id, 0u);
    }
    // These play nothing.
    SoundSystem::PlaySoundSpecialZolt(true);
    SoundSystem::PlaySoundSceneLogo();
    SoundSystem::PlaySoundEffectFighting2();
    // States 2 and 3 must pass without a sound: a plain "otherwise play the end file" branch would
    // fail here.
    SoundSystem::PlaySoundFever(static_cast<FeverState>(2));
    SoundSystem::PlaySoundFever(static_cast<FeverState>(3));
    EXPECT_TRUE(takeAudioCalls().empty());
}

TEST_F(SoundSystemTest, RandomPickersDrawOneNumberEachAndMapItToTheirFiles) {
    struct Case {
        void (*op)();
        // The number the generator hands out. A button uses its remainder by three: 3 gives 0 and
        // file a, 97 = 3 * 32 + 1 gives b, 98 gives c. A bird's file number is the value plus one,
        // so 3 plays bird_04, while 4 and 13 are draws that stay silent.
        int value;
        const char* file;  // null: nothing plays
    } cases[] = {
        {&SoundSystem::PlaySoundEffectFighting, 1, "effect_fighting.mp3"},
        {&SoundSystem::PlaySoundEffectFighting, 0, "effect_fighting2.mp3"},
        {&SoundSystem::PlaySoundEffectButton, 0, "effect_btn_a.mp3"},
        {&SoundSystem::PlaySoundEffectButton, 1, "effect_btn_b.mp3"},
        {&SoundSystem::PlaySoundEffectButton, 2, "effect_btn_c.mp3"},
        {&SoundSystem::PlaySoundEffectButton, 3, "effect_btn_a.mp3"},
        {&SoundSystem::PlaySoundEffectButton, 97, "effect_btn_b.mp3"},
        {&SoundSystem::PlaySoundEffectButton, 98, "effect_btn_c.mp3"},
        {&SoundSystem::PlaySoundEffectBird, 0, "effect_bird_01.mp3"},
        {&SoundSystem::PlaySoundEffectBird, 3, "effect_bird_04.mp3"},
        {&SoundSystem::PlaySoundEffectBird, 4, nullptr},
        {&SoundSystem::PlaySoundEffectBird, 13, nullptr},
    };
    RandomWrapper* random = RandomWrapper::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " " << (c.file ? c.file : "nothing"));
        // Scripting must come before the call. That no value is left afterwards shows that the
        // number was drawn, also in the rows where nothing plays.
        random->Script({c.value});
        c.op();
        EXPECT_EQ(random->ScriptedLeft(), 0u);
        const std::vector<PlayedEffect> played = takePlayedEffects();
        if (!c.file) {
            EXPECT_TRUE(played.empty());
            continue;
        }
        ASSERT_EQ(played.size(), 1u);
        EXPECT_EQ(played[0].file, std::string("sound_zolt/") + c.file);
    }

    // With effects off a press still draws its number, so the game's sequence does not depend on
    // the setting.
    SoundSystem::setEffectEnabled(false);
    // Testing the switch before drawing would leave both of these values in the script and fail
    // the count below.
    random->Script({2, 1});
    SoundSystem::PlaySoundEffectButton();
    SoundSystem::PlaySoundEffectFighting();
    EXPECT_EQ(random->ScriptedLeft(), 0u);
    EXPECT_TRUE(takeAudioCalls().empty());
}

TEST_F(SoundSystemTest, AmbientNodeTriesABirdEverySecondOnlyWhileItsSceneRuns) {
    RandomWrapper* random = RandomWrapper::instance();
    startScene();
    engine::Scene* woods = engine::Scene::create();
    EnvSoundNode* node = EnvSoundNode::create();
    ASSERT_NE(node, nullptr);
    woods->addChild(node);
    director()->replaceScene(engine::Scene::create());  // woods is built but not shown yet
    // The director does not hold this scene yet, so the extra reference keeps it and its node
    // alive through the frames stepped before it is shown. It is given back once the scene has
    // been handed to the director.
    woods->retain();
    // At 64 frames to the second this is time for three tries, so a node that ran outside the
    // shown scene would have had its chance.
    step(3 * 64);
    EXPECT_TRUE(takePlayedEffects().empty());

    std::vector<int> draws;
    // The draws are 0 to 13 in order: the first four each play a bird and the other ten are
    // silent, so four files are expected in ascending order.
    for (int i = 0; i < 14; ++i) draws.push_back(i);
    random->Script(draws);
    director()->replaceScene(woods);
    woods->release();
    // One frame to change the scene, then fourteen tries 64 frames apart: 1 + 14 * 64 = 897
    // frames.
    step(1 + 14 * 64);
    EXPECT_EQ(random->ScriptedLeft(), 0u);
    std::vector<std::string> files;
    for (const PlayedEffect& e : takePlayedEffects()) files.push_back(e.file);
    EXPECT_EQ(files,
              (std::vector<std::string>{"sound_zolt/effect_bird_01.mp3", "sound_zolt/effect_bird_02.mp3",
                                        "sound_zolt/effect_bird_03.mp3", "sound_zolt/effect_bird_04.mp3"}));

    director()->replaceScene(engine::Scene::create());
    // Each 0 would play the first bird. All three values must still be waiting after three
    // seconds, which shows that the node stopped along with its scene.
    random->Script({0, 0, 0});
    step(3 * 64);
    EXPECT_EQ(random->ScriptedLeft(), 3u);
    random->Seed(1);  // drops the unused values
    EXPECT_TRUE(takePlayedEffects().empty());
}

TEST_F(SoundSystemTest, EverySoundFileIsInTheGeneratedTree) {
    if (!useGeneratedResources()) GTEST_SKIP() << "the generated resource tree was not built";
    std::vector<std::string> effects = {"game_fever_end.mp3",  "item_boom.mp3",        "effect_timeup.mp3",
                                        "effect_fighting.mp3", "effect_fighting2.mp3", "effect_btn_a.mp3",
                                        "effect_btn_b.mp3",    "effect_btn_c.mp3",     "combo_fever.mp3"};
    // The files combo8 to combo14 belong to the tree as well, although PlaySoundCombo() uses the
    // fever file from 8 on.
    for (int i = 1; i <= 14; ++i) effects.push_back("combo" + std::to_string(i) + ".mp3");
    for (int i = 1; i <= 4; ++i) effects.push_back("effect_bird_0" + std::to_string(i) + ".mp3");
    for (const std::string& name : effects) {
        SCOPED_TRACE(name);
        EXPECT_NE(SoundSystem::PlaySoundEffect(("sound_zolt/" + name).c_str(), false), 0u);
    }
    for (const char* music : {"bgm_loading.mp3", "bgm_pre.mp3", "bgm_game.mp3", "bgm_bonus.mp3"}) {
        SCOPED_TRACE(music);
        // Each name differs from the one before, so the previous track is stopped first and cannot
        // be what makes the query below answer true.
        SoundSystem::PlayBgm((std::string("sound_zolt/") + music).c_str(), true);
        EXPECT_TRUE(SoundSystem::isBgmPlaying());
    }
}

}  // namespace
}  // namespace zolt::test
