#include "shell/Tutorial.h"

#include <cstdio>
#include <initializer_list>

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
const int kScoreStep9 = 89382;
const int kScoreStep12 = 99382;
const int kScoreStep18 = 135984;

engine::UserDefault* Store() {
    return engine::UserDefault::getInstance();
}

void Change(SceneType type) {
    SceneManager::instance()->ChangeScene(type);
}

// The game with these items.
void StartGameWith(std::initializer_list<GameItemType> items) {
    GameOption option;
    for (GameItemType item : items) option.AddItem(item);
    GameLogic::instance()->SetGameOption(option);
    Change(SCENE_GAME);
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
            if (step_ >= 1 && step_ <= 4) {
                setEmptyPlayerRecords();
                saveState(1, 0);
                Change(SCENE_WELCOME);
            } else if (step_ >= 5 && step_ <= 8) {
                setDefaultGameInfo(kScoreStep5);
                saveState(2, 5);
                Change(SCENE_RANKING);
            } else if (step_ >= 9 && step_ <= 11) {
                setDefaultGameInfo(kScoreStep9);
                saveState(2, 9);
                Change(SCENE_RANKING);
            } else if (step_ >= 12 && step_ <= 17) {
                setDefaultGameInfo(kScoreStep12);
                saveState(2, 12);
                Change(SCENE_RANKING);
            } else if (step_ >= 18 && step_ <= 23) {
                setDefaultGameInfo(kScoreStep18);
                saveState(2, 18);
                Change(SCENE_RANKING);
            }
            return;
        case 3:
            setEmptyPlayerRecords();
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
    switch (step_) {
        case 1:
            saveState(2, 2);
            StartGameWith({kGameItemBoom, kGameItemPaint, kGameItemHyper});
            return;
        case 2:
            saveState(2, 3);
            Change(SCENE_RESULT_SCORE);
            return;
        case 3:
            saveState(2, 4);
            Change(SCENE_LEVEL_UP);
            return;
        case 4:
        case 23:
            saveState(3, 25);
            Change(SCENE_SIGNUP);
            return;
        case 5:
        case 9:
            saveState(2, step_ + 1);
            Change(SCENE_GAME);
            return;
        case 6:
        case 10:
        case 15:
        case 21:
            saveState(2, step_ + 1);
            Change(SCENE_RESULT_SCORE);
            return;
        case 7:
        case 16:
        case 22:
            saveState(2, step_ + 1);
            Change(SCENE_RANK_UP);
            return;
        case 8:
            setDefaultGameInfo(kScoreStep9);
            saveState(2, 9);
            Change(SCENE_RANKING);
            return;
        case 11:
            setDefaultGameInfo(kScoreStep12);
            saveState(2, 12);
            Change(SCENE_RANKING);
            return;
        case 17:
            setDefaultGameInfo(kScoreStep18);
            saveState(2, 18);
            Change(SCENE_RANKING);
            return;
        case 12:
        case 18:
            saveState(2, step_ + 1);
            Change(SCENE_GAME_READY);
            return;
        case 13:
            saveState(2, 14);
            StartGameWith({kGameItemBoom});
            return;
        case 19:
            saveState(2, 20);
            StartGameWith({kGameItemHyper});
            return;
        case 14:
        case 20:
            saveState(2, step_ + 1);
            Change(SCENE_HIGH_SCORE);
            return;
        default:
            return;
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
    std::snprintf(line, sizeof line, "[Tutorial] state:%d,step:%d", state, step);
    WriteLog(line, LOG_INFO);
}
