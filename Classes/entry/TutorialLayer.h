#pragma once
// The tutorial overlay a screen adds on top of itself: it darkens the screen except for holes,
// shows the panda header box with a line of text, points with an arrow or the finger, and takes
// every touch; a tap in its one rectangle runs the next step. Each entry point starts one chain
// of steps (the first run's scripted screens, the sign-up form, the out-of-hearts tour).

#include <string>
#include <vector>

#include "engine/nodes/Layer.h"
#include "entry/NullBox.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine
class GashaSelectBox;

class TutorialLayer : public engine::Layer {
public:
    static TutorialLayer* create();
    bool init() override;

    // --- building blocks ------------------------------------------------------------------
    // A full-screen black sprite of the opacity.
    void setBackground(int opacity);
    // Adds a hole and redraws the mask (which removes every child first).
    void makeNullBox(int x1, int y1, int x2, int y2);
    // Removes every child and darkens every cell of the cut grid outside the holes.
    void drawNullBox();
    // The panda header box at (0, y); the parent of the text line.
    void setPandaBox(int y);
    // The bouncing arrow; rotation is 0, 90, 180 or 270.
    void addArrow(int x, int y, int rotation, float scale);
    // The looping finger animation.
    void addFinger(int x, int y, float scale);
    // A full-screen menu that swallows every touch, then the rectangle's menu calling selector
    // (null: inert, the screen is locked).
    void setScreenButton(engine::MenuSelector selector, int x1, int y1, int x2, int y2);
    // Removes every child, the holes and the cuts.
    void clearAll();
    // One text line in the panda box; the touch mark and the ready flag 0.5 s later.
    void AddTutorialText(int text, int x, int y);
    // Shows the touch mark under the panda box and accepts the step's tap.
    void ShowNextText();

    // --- entry points ---------------------------------------------------------------------
    void startPlayA();
    void startResultA();
    void startResultB();
    void startLevelupA();
    void startRankViewA();
    void startRankViewB();
    void startRankViewC();
    void startRankViewD();
    void startRankupA();
    void startRankupB();
    void startHighScoreA();
    void startHighScoreB();
    void startItemViewA();
    void startItemViewB(GashaSelectBox* gasha_box);
    void startSignup();
    void startHeartRunOut();
    void progressHeartRunOut();
    void progressHeartRunOut2();

    // --- steps ----------------------------------------------------------------------------
    // The shared last step: advances the tutorial, which changes the scene.
    void ProgrssTutorial(engine::Ref* sender = nullptr);
    void PlayAStep1();
    void PlayAStep2(engine::Ref* sender = nullptr);
    void PlayAStep3(engine::Ref* sender = nullptr);
    // The first game's tick: ends free play after the sixth pop or 30 s.
    void PlayAStep4(float dt);
    void PlayAStep5();
    void PlayAStep6(engine::Ref* sender = nullptr);
    void ResultAStep1();
    void ResultBStep1();
    void LevelupAStep1();
    void RankviewAStep1();
    void RankviewAStep2(engine::Ref* sender = nullptr);
    void RankviewAStep3(engine::Ref* sender = nullptr);
    void RankviewBStep1();
    void RankviewBStep2(engine::Ref* sender = nullptr);
    void RankviewBStep3(engine::Ref* sender = nullptr);
    void RankviewCStep1();
    void RankviewDStep1();
    void RankupAStep1();
    void RankupAStep2(engine::Ref* sender = nullptr);
    void RankupBStep1();
    void HighscoreAStep1();
    void HighscoreAStep2(engine::Ref* sender = nullptr);
    void HighscoreBStep1();
    void ItemviewAStep1();
    void ItemviewAStep2(engine::Ref* sender = nullptr);
    void ItemviewAStep3(engine::Ref* sender = nullptr);
    void ItemviewAStep4(engine::Ref* sender = nullptr);
    void ItemviewBStep1();
    void ItemviewBStep2(engine::Ref* sender = nullptr);
    void ItemviewBStep3(engine::Ref* sender = nullptr);
    void ItemviewBStep4();
    void SignupProgress(engine::Ref* sender = nullptr);
    void HeartRunOutStep1();
    void HeartRunOutStep2(engine::Ref* sender = nullptr);
    void HeartRunOutStep3(engine::Ref* sender = nullptr);
    void HeartRunOutStep4(engine::Ref* sender = nullptr);
    void HeartRunOutStep5(engine::Ref* sender = nullptr);
    void HeartRunOutStep6();
    void HeartRunOutStep7(engine::Ref* sender = nullptr);
    void HeartRunOutStep8(engine::Ref* sender = nullptr);
    void HeartRunOutStep9(engine::Ref* sender = nullptr);
    void HeartRunOutStep10(engine::Ref* sender = nullptr);
    void HeartRunOutStep11();
    void HeartRunOutStep12(engine::Ref* sender = nullptr);
    void HeartRunOutStep13(engine::Ref* sender = nullptr);
    void HeartRunOutStep14(engine::Ref* sender = nullptr);
    void HeartRunOutStep15(engine::Ref* sender = nullptr);
    void HeartRunOutStep16(engine::Ref* sender = nullptr);

    bool ready() const { return ready_; }
    const std::vector<NullBox>& holes() const { return holes_; }
    // The chain this overlay was started with ("ResultA", "HeartRunOut2"...), "" before.
    const std::string& started() const { return started_; }
    // The name of the last step that ran, "" before the first.
    const std::string& current_step() const { return current_step_; }

    // One step of a chain as data (the table in the source file).
    struct StepRow;

private:
    // Runs the row: the ready check, the clear, mask, panda, pointer, button and text. False
    // (nothing done) when the row checks the ready flag and it is not set.
    bool runRow(const StepRow& row);
    // Locks the screen unless told otherwise and runs first after the delay.
    void startDelayed(float delay, engine::CallFuncSelector first, bool lock = true);
    void addPointer(const StepRow& row);

    std::vector<int> x_cuts_;
    std::vector<int> y_cuts_;
    std::vector<NullBox> holes_;
    engine::Sprite* panda_box_ = nullptr;   // child of this layer, null after clearAll
    engine::Sprite* touch_mark_ = nullptr;  // child of this layer, null after clearAll
    engine::Label* text_label_ = nullptr;   // child of the panda box, null after clearAll
    int panda_y_ = 0;                       // the panda box's last target height
    bool ready_ = false;
    GashaSelectBox* gasha_box_ = nullptr;  // not owned
    int seen_count_ = 0;
    std::string started_;
    std::string current_step_;
};
