#pragma once
// The first-run tutorial's overlay over the screens it drives. Stand-in until the overlay is
// built: it draws nothing; the sign-up chain only counts its starts, and the first game's start
// starts the game with its music and hint, as the overlay does once its first texts are read.

#include <string>

#include "engine/nodes/Layer.h"

class GashaSelectBox;

class TutorialLayer : public engine::Layer {
public:
    static TutorialLayer* create();
    bool init() override;
    // The sign-up chain on the login form.
    void startSignup() { ++signup_starts_; }
    int signup_starts() const { return signup_starts_; }
    // Starts and resumes the game, starts the game music, shows the hint.
    void startPlayA();
    // The chains of the ranking hub and game preparation.
    void startRankViewA() { started_ = "RankViewA"; }
    void startRankViewB() { started_ = "RankViewB"; }
    void startRankViewC() { started_ = "RankViewC"; }
    void startRankViewD() { started_ = "RankViewD"; }
    void startHeartRunOut() { started_ = "HeartRunOut"; }
    void progressHeartRunOut2() { started_ = "HeartRunOut2"; }
    void startItemViewA() { started_ = "ItemViewA"; }
    void startItemViewB(GashaSelectBox*) { started_ = "ItemViewB"; }
    // The chains of the result screens.
    void startResultA() { started_ = "ResultA"; }
    void startResultB() { started_ = "ResultB"; }
    void startLevelupA() { started_ = "LevelupA"; }
    void startRankupA() { started_ = "RankupA"; }
    void startRankupB() { started_ = "RankupB"; }
    void startHighScoreA() { started_ = "HighScoreA"; }
    void startHighScoreB() { started_ = "HighScoreB"; }
    // The last of those chains started, "" for none.
    const std::string& started() const { return started_; }

private:
    int signup_starts_ = 0;
    std::string started_;
};
