#pragma once
// The level-up after a result: opening it takes the level's experience off, raises the level,
// gives the bonus gold and fills the hearts up to five, then celebrates the new level, its score
// bonus and the gold. OK leads to the rank-up or the game preparation; share sends the share
// message.

#include <cstdint>

#include "engine/nodes/Layer.h"

namespace engine {
class Sprite;
}
class CommonBoxNode;
class NumberNode;

class LevelUpLayer : public engine::Layer {
public:
    static LevelUpLayer* create();
    // The bonus gold of the build's payment channel.
    LevelUpLayer();
    // The level-up on the player model, the screen, its entrance and the tutorial's step.
    bool init() override;
    void BackgroundInit();
    void InnerBoxInit();
    void ButtonInit();
    void SetLevel(unsigned level);
    void SetBonusScorePercent(unsigned percent);
    void SetBonusGold(unsigned gold);
    void StartAnimation();
    // Nothing in the tutorial; else the rank-up after an overtaking game, or the preparation.
    void OKButtonClick(engine::Ref* sender);
    void ShareButtonClick(engine::Ref* sender);

    // The level-up on the model's records: experience, level, gold and hearts.
    static void LevelUp(unsigned bonusGold);

    unsigned bonus_gold() const { return bonus_gold_; }
    NumberNode* level_number() const { return level_number_; }
    NumberNode* percent_number() const { return percent_number_; }
    NumberNode* gold_number() const { return gold_number_; }

private:
    engine::Sprite* light_ = nullptr;        // child of this layer
    engine::Sprite* cloud_ = nullptr;        // child of this layer
    engine::Sprite* title_ = nullptr;        // child of this layer
    engine::Sprite* star_ = nullptr;         // child of this layer
    engine::Sprite* score_bonus_ = nullptr;  // child of this layer
    CommonBoxNode* inner_box_ = nullptr;     // child of this layer
    NumberNode* level_number_ = nullptr;     // child of the star
    NumberNode* percent_number_ = nullptr;   // child of the score bonus panel
    NumberNode* gold_number_ = nullptr;      // child of the inner box
    unsigned bonus_gold_ = 1;
};
