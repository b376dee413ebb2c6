#pragma once
// A new best score: the new score's card jumps over the old one's. OK continues to the result
// screen, which credits the game; share sends the share message, in the tutorial too.

#include "engine/nodes/Layer.h"

namespace engine {
class Sprite;
}

class HighScoreLayer : public engine::Layer {
public:
    static HighScoreLayer* create();
    // The screen, the cards with the best score and the one before (the tutorial's fixed ones
    // while it runs), and the entrance.
    bool init() override;
    void BackgroundInit();
    void ButtonInit();
    void SetScoreInfo(unsigned newScore, unsigned oldScore);
    void StartAnimation();
    void OKButtonClick(engine::Ref* sender);
    void ShareButtonClick(engine::Ref* sender);

    engine::Sprite* new_card() const { return new_card_; }
    engine::Sprite* old_card() const { return old_card_; }

private:
    engine::Sprite* light_ = nullptr;     // child of this layer
    engine::Sprite* rainbow_ = nullptr;   // child of this layer
    engine::Sprite* title_ = nullptr;     // child of this layer
    engine::Sprite* new_card_ = nullptr;  // child of this layer
    engine::Sprite* old_card_ = nullptr;  // child of this layer
};
