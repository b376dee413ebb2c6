/*
 * Runs the scripted first game as a state machine driven by two tables. progressTutorial looks up
 * the current step in kSteps and launchTutorial looks up the stored step in kResumes; both hand
 * the row's move to Make, which prepares the player records and items, saves the new position and
 * changes the scene. loadTutorialState must come before either call, since the members start at
 * state 0 and would send a returning player back to the welcome screen.
 */
#include "shell/Tutorial.h"

#include <array>
#include <cstdio>

#include "engine/base/UserDefault.h"
#include "play/GameLogic.h"
#include "play/GameOption.h"
#include "shell/Logger.h"
#include "shell/SceneManager.h"
#include "shell/UserInfo.h"

namespace {

const char* const kKeyStep = "tuto_step";
const char* const kKeyState = "tuto_state";
const char* const kKeyEnergyRunOut = "tuto_energy_run_out";
const char* const kKeyName = "tuto_name";

// The canned best scores of the scripted screens.
const int kScoreStep5 = 35185;
// Used by both tables, so the ranking screen shows the same score whether it is reached by playing
// on or after a restart.
const int kScoreStep9 = 89382;
const int kScoreStep12 = 99382;
const int kScoreStep18 = 135984;

engine::UserDefault* Store() {
    return engine::UserDefault::getInstance();
}

void Change(SceneType type) {
    SceneManager::instance()->ChangeScene(type);
}

// The canned player records a move sets up first.
enum class Records { kKeep, kEmpty, kCanned };

// Items of a scripted game; kGameItemNull fills the rest.
using Items = std::array<GameItemType, 3>;
constexpr Items kNoItems = {kGameItemNull, kGameItemNull, kGameItemNull};

// One move of the script: set up the records (the canned ones with `score` as best score), store
// `state` and `step`, then open `scene`; a game with items first chooses them.
struct Move {
    Records records;
    int score;
    int state;
    int step;
    SceneType scene;
    Items items;
};

constexpr Move Go(int state, int step, SceneType scene, Items items = kNoItems) {
    return {Records::kKeep, 0, state, step, scene, items};
}
constexpr Move Canned(int score, int state, int step, SceneType scene) {
    return {Records::kCanned, score, state, step, scene, kNoItems};
}

// The scripted screens (state 2): the move made on leaving each step.
struct StepRow {
    int step;
    Move move;
};
// `step` is the step being left and the move holds the one entered: at step 1 the first row stores
// (2, 2) and opens a game with three items. Steps 4 and 23 both lead to sign-up at (3, 25), so a
// run from step 1 gets there after step 4.
const StepRow kSteps[] = {
    {1, Go(2, 2, SCENE_GAME, {kGameItemBoom, kGameItemPaint, kGameItemHyper})},
    {2, Go(2, 3, SCENE_RESULT_SCORE)},
    {3, Go(2, 4, SCENE_LEVEL_UP)},
    {4, Go(3, 25, SCENE_SIGNUP)},
    {5, Go(2, 6, SCENE_GAME)},
    {6, Go(2, 7, SCENE_RESULT_SCORE)},
    {7, Go(2, 8, SCENE_RANK_UP)},
    {8, Canned(kScoreStep9, 2, 9, SCENE_RANKING)},
    {9, Go(2, 10, SCENE_GAME)},
    {10, Go(2, 11, SCENE_RESULT_SCORE)},
    {11, Canned(kScoreStep12, 2, 12, SCENE_RANKING)},
    {12, Go(2, 13, SCENE_GAME_READY)},
    {13, Go(2, 14, SCENE_GAME, {kGameItemBoom, kGameItemNull, kGameItemNull})},
    {14, Go(2, 15, SCENE_HIGH_SCORE)},
    {15, Go(2, 16, SCENE_RESULT_SCORE)},
    {16, Go(2, 17, SCENE_RANK_UP)},
    {17, Canned(kScoreStep18, 2, 18, SCENE_RANKING)},
    {18, Go(2, 19, SCENE_GAME_READY)},
    {19, Go(2, 20, SCENE_GAME, {kGameItemHyper, kGameItemNull, kGameItemNull})},
    {20, Go(2, 21, SCENE_HIGH_SCORE)},
    {21, Go(2, 22, SCENE_RESULT_SCORE)},
    {22, Go(2, 23, SCENE_RANK_UP)},
    {23, Go(3, 25, SCENE_SIGNUP)},
};

// Resuming the scripted screens at start: a stored step in first..last restarts its stretch.
struct ResumeRow {
    int first;
    int last;
    Move move;
};
// The canned records live in memory and are gone after a restart, so a stretch restarts where they
// are set up. A stored step 15 falls in 12..17 and goes back to the ranking at step 12 with score
// 99382. The ranges cover 1..23 without gaps; any other step makes no move.
const ResumeRow kResumes[] = {
    {1, 4, {Records::kEmpty, 0, 1, 0, SCENE_WELCOME, kNoItems}},
    {5, 8, Canned(kScoreStep5, 2, 5, SCENE_RANKING)},
    {9, 11, Canned(kScoreStep9, 2, 9, SCENE_RANKING)},
    {12, 17, Canned(kScoreStep12, 2, 12, SCENE_RANKING)},
    {18, 23, Canned(kScoreStep18, 2, 18, SCENE_RANKING)},
};

// Makes a move of the script.
void Make(const Move& move) {
    Tutorial* tutorial = Tutorial::instance();
    if (move.records == Records::kEmpty) tutorial->setEmptyPlayerRecords();
    if (move.records == Records::kCanned) tutorial->setDefaultGameInfo(move.score);
    // Records, position and items are all set before the scene change, so the new scene finds them
    // however early it reads them.
    tutorial->saveState(move.state, move.step);
    // Looks at the first item alone, so a row must fill its items from the front. Without items
    // the option held by GameLogic stays as it is.
    if (move.items[0] != kGameItemNull) {
        GameOption option;
        for (GameItemType item : move.items)
            if (item != kGameItemNull) option.AddItem(item);
        GameLogic::instance()->SetGameOption(option);
    }
    Change(move.scene);
}

}  // namespace

Tutorial* Tutorial::instance() {
    static Tutorial tutorial;
    return &tutorial;
}

void Tutorial::loadTutorialState() {
    state_ = Store()->getIntegerForKey(kKeyState, 0);
    step_ = Store()->getIntegerForKey(kKeyStep, 0);
    energy_run_out_shown_ = Store()->getBoolForKey(kKeyEnergyRunOut, false);
    // The out-of-hearts progress is not stored: a restart shows that tour from its start.
    energy_run_out_running_ = false;
}

void Tutorial::saveState(int state, int step) {
    state_ = state;
    step_ = step;
    Store()->setIntegerForKey(kKeyState, state);
    Store()->setIntegerForKey(kKeyStep, step);
    Store()->flush();
    LeaveLog(state, step);
}

std::string Tutorial::currentNickname() {
    const bi::UserInfo* info = UserInfo::instance()->user_info();
    return info ? info->name() : std::string();
}

// Must run while the player's own account record is still held: the canned records replace it and
// take their name from this key.
void Tutorial::storeNickname() {
    Store()->setStringForKey(kKeyName, currentNickname());
}

void Tutorial::setEmptyPlayerRecords() {
    auto* user = new bi::UserInfo();
    user->set_name(Store()->getStringForKey(kKeyName, ""));
    UserInfo::instance()->set_user_info(user);
    UserInfo::instance()->set_game_info(new bi::GameInfo());
}

void Tutorial::setDefaultGameInfo(int score) {
    UserInfo* model = UserInfo::instance();
    auto* user = new bi::UserInfo();
    auto* game = new bi::GameInfo();
    game->set_exp(0);
    game->set_heart(5);
    game->set_level(2);
    game->set_money(55);
    user->set_name(Store()->getStringForKey(kKeyName, ""));
    model->set_user_info(user);
    model->set_game_info(game);
    model->set_game_score(score);
    model->set_server_sync_time(0);
    model->set_last_week_game_score(0);
    // Comes after the name and score are set, because the update copies both into the player's own
    // row. The list itself is empty, so the ranking shows the animals and the player. Against the
    // built-in animals 35185 beats none, 89382 and 99382 beat the 50000 one, and 135984 also
    // passes 100000.
    model->UpdateRankingInfoList(new bi::RankingInfoList());
}

void Tutorial::launchTutorial() {
    switch (state_) {
        case 0:
        case 1:
            saveState(1, 0);
            Change(SCENE_WELCOME);
            return;
        case 2:
            for (const ResumeRow& row : kResumes) {
                if (step_ >= row.first && step_ <= row.last) {
                    Make(row.move);
                    return;
                }
            }
            return;
        case 3:
            setEmptyPlayerRecords();
            // Step 26 is kept so that the next progressTutorial finishes with (4, 27); any other
            // step falls back to 25, the start of sign-up.
            if (step_ != 26) saveState(3, 25);
            Change(SCENE_SIGNUP);
            return;
        default:
            return;
    }
}

void Tutorial::progressTutorial() {
    if (state_ == 0) {
        saveState(1, 0);
        Change(SCENE_WELCOME);
        return;
    }
    if (state_ == 1) {
        if (step_ != 0) return;
        storeNickname();
        saveState(2, 1);
        Change(SCENE_GAME);
        return;
    }
    if (state_ == 3) {
        if (step_ == 25) {
            saveState(3, 26);
        } else if (step_ == 26) {
            saveState(4, 27);
            Change(SCENE_LOADING);
        }
        return;
    }
    if (state_ != 2) return;
    for (const StepRow& row : kSteps) {
        if (row.step == step_) {
            Make(row.move);
            // Make has already changed step_, so going on with the loop would match the next row
            // too and run through the script in one call.
            return;
        }
    }
}

void Tutorial::skipTutorial() {
    storeNickname();
    saveState(3, 25);
    Change(SCENE_SIGNUP);
}

void Tutorial::finishTutorial() {
    saveState(4, 27);
}

void Tutorial::setEnergyRunOut() {
    if (energy_run_out_shown_) return;
    Store()->setBoolForKey(kKeyEnergyRunOut, true);
    Store()->flush();
    energy_run_out_shown_ = true;
}

void Tutorial::LeaveLog(int state, int step) {
    char line[64];
    // The longest line, with two 11-character numbers, takes 46 bytes with its terminator and
    // fits.
    std::snprintf(line, sizeof line, "[Tutorial] state:%d,step:%d", state, step);
    WriteLog(line, LOG_INFO);
}
