#pragma once
// The result of a finished game: the score counts up, the level bonus shows, the game's
// experience and juksoon are credited and fly into the header bar. OK leads to the level-up,
// the rank-up or the game preparation; share sends the share message.

#include <cstdint>

#include "engine/nodes/Layer.h"

namespace engine {
class Point;
}
class CommonBoxNode;
class HeaderMenuLayer;
class NumberNode;
class SwfAni;

class ResultScoreLayer : public engine::Layer {
public:
    // The experience the tutorial sets in place of a credit.
    static constexpr unsigned kTutorialExp = 100;

    static ResultScoreLayer* create();
    // The screen, the game's score and bonus from the game logic, then the tutorial's steps.
    bool init() override;
    void InitUI();
    // Works out and credits the rewards (outside the tutorial) and starts the timeline.
    void SetScore(unsigned score);
    void SetBonusScore(unsigned bonus);
    static unsigned GetRewardExp(unsigned score);
    static unsigned GetRewardJuksoon(unsigned score);
    // The header bar counts to the model's experience and juksoon.
    void ExpPercentNumAnimation();
    void JuksoonNumAnimation();
    // Three sprites of the icon: one shows at the start point, one jumps to the target, one at
    // the target fades and grows.
    void EncryptedAnimation(float delay, const char* icon, const engine::Point& from,
                            const engine::Point& to);
    // Nothing in the tutorial; else the level-up, the rank-up or the game preparation.
    void ResultOkButtonCallback(engine::Ref* sender);
    // Nothing in the tutorial; else the share message.
    void ResultShareButtonCallback(engine::Ref* sender);

    // The scene OK leads to outside the tutorial, from the player's level and experience.
    static int NextScene(int32_t level, int32_t exp, bool rankUp);

    unsigned reward_exp() const { return reward_exp_; }
    unsigned reward_juksoon() const { return reward_juksoon_; }
    NumberNode* score_number() const { return score_number_; }
    NumberNode* bonus_number() const { return bonus_number_; }
    NumberNode* exp_number() const { return exp_number_; }
    NumberNode* juksoon_number() const { return juksoon_number_; }
    HeaderMenuLayer* header_menu() const { return header_; }

private:
    void ShowRewardNumbers();

    CommonBoxNode* box_ = nullptr;          // child of this layer
    SwfAni* panda_ = nullptr;               // child of the box until OK
    NumberNode* score_number_ = nullptr;    // child of the box
    NumberNode* bonus_number_ = nullptr;    // child of the box
    NumberNode* exp_number_ = nullptr;      // child of the box
    NumberNode* juksoon_number_ = nullptr;  // child of the box
    HeaderMenuLayer* header_ = nullptr;     // child of this layer
    unsigned reward_exp_ = 0;
    unsigned reward_juksoon_ = 0;
};
