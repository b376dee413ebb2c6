#pragma once
// Shows the frames of an animation on a sprite: frame floor(t * frames * loops) mod frames, for
// frames * delay * loops seconds. An empty frame draws nothing.

#include "engine/actions/ActionInterval.h"

namespace engine {

class Animation;
class Sprite;
class SpriteFrame;

class Animate : public ActionInterval {
public:
    // Null for a null animation.
    static Animate* create(Animation* animation);
    ~Animate() override;
    virtual bool initWithAnimation(Animation* animation);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Animation* getAnimation() const { return animation_; }

protected:
    Animation* animation_ = nullptr;
    Sprite* sprite_ = nullptr;
    SpriteFrame* originalFrame_ = nullptr;  // retained while running, for restoring
    int shown_ = -1;
};

}  // namespace engine
