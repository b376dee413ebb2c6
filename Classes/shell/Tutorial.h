#pragma once
// Where a new player is in the scripted first run: a state (0 never started, 1 welcome, 2
// scripted screens, 3 sign-up, 4 done) and a step (0..27), stored in the user-default store after
// every change so that the script resumes after a restart, and written to the client log. Also
// the separate out-of-hearts script and the first game's pop counter. Main thread only.

#include <string>

class Tutorial {
public:
    static Tutorial* instance();

    // Reads state, step and the out-of-hearts flag from the store; the out-of-hearts tour is
    // no longer in progress.
    void loadTutorialState();
    // True while the tutorial runs (state is not 4).
    bool state() const { return state_ != 4; }
    int step() const { return step_; }
    int stored_state() const { return state_; }

    // Sets both, stores and flushes them, then logs them.
    void saveState(int state, int step);
    // Resumes the script at start by the stored state and step.
    void launchTutorial();
    // Moves the script one step on.
    void progressTutorial();
    // Keeps the nickname, stores (3, 25) and opens the sign-up screen.
    void skipTutorial();
    // Stores (4, 27).
    void finishTutorial();
    void set_state(bool nickname_accepted) { nickname_flag_ = nickname_accepted; }

    // The canned player records of the scripted screens, with this best score.
    void setDefaultGameInfo(int score);
    // Empty player records carrying the stored nickname.
    void setEmptyPlayerRecords();

    bool checkEnergyRunOutTutorial() const { return energy_run_out_shown_; }
    // Stores the shown flag once.
    void setEnergyRunOut();
    bool checkEnergyRunOutProgress() const { return energy_run_out_running_; }
    void setEnergyRunOutProgress() { energy_run_out_running_ = true; }

    void resetCount() { count_ = 0; }
    void increaseCount() { ++count_; }
    // Never below 0.
    void decreaseCount() {
        if (count_ > 0) --count_;
    }
    int count() const { return count_; }

    // "[Tutorial] state:S,step:N" to the client log.
    void LeaveLog(int state, int step);

private:
    Tutorial() = default;
    // The player's current nickname, "" without a player record.
    static std::string currentNickname();
    void storeNickname();

    bool nickname_flag_ = false;
    int step_ = 0;
    int state_ = 0;
    bool energy_run_out_shown_ = false;
    bool energy_run_out_running_ = false;
    int count_ = 0;
};
