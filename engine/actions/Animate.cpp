/*
 * Turns the progress of an interval into a frame index and shows that frame on a sprite, touching
 * the sprite only when the index changes. Starting resolves the sprite and, if the animation asks
 * for it, saves the current picture; stopping puts it back. On a target that is not a sprite the
 * action runs its duration without effect.
 */
#include "engine/actions/Animate.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

Animate* Animate::create(Animation* animation) {
    auto* a = new Animate();
    if (!a->initWithAnimation(animation)) {
        delete a;
        return nullptr;
    }
    a->autorelease();
    return a;
}

Animate::~Animate() {
    if (originalFrame_) originalFrame_->release();
    if (animation_) animation_->release();
}

bool Animate::initWithAnimation(Animation* animation) {
    if (!animation) {
        log("Animate: null animation");
        return false;
    }
    // Retained before the old one is released, so passing the animation already held is harmless.
    animation->retain();
    if (animation_) animation_->release();
    animation_ = animation;
    // The duration is read once here; later changes to the animation do not alter it.
    return ActionInterval::initWithDuration(animation->getDuration());
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    // No index equals -1, so the first update after a start shows its frame.
    shown_ = -1;
    if (originalFrame_) {
        originalFrame_->release();
        originalFrame_ = nullptr;
    }
    // The frame shown before, kept when the animation restores it at the end.
    if (sprite_ && animation_->getRestoreOriginalFrame() && sprite_->getTexture()) {
        originalFrame_ = SpriteFrame::createWithTexture(sprite_->getTexture(), sprite_->getTextureRect());
        if (originalFrame_) originalFrame_->retain();
    }
}

void Animate::stop() {
    // Also reached when the action is removed midway, so an interrupted animation restores the
    // picture too.
    if (sprite_ && originalFrame_ && animation_->getRestoreOriginalFrame())
        sprite_->setDisplayFrame(originalFrame_);
    if (originalFrame_) {
        originalFrame_->release();
        originalFrame_ = nullptr;
    }
    sprite_ = nullptr;
    ActionInterval::stop();
}

void Animate::update(float t) {
    if (!target_ || !sprite_) return;
    const auto& frames = animation_->getFrames();
    if (frames.empty()) return;
    const double n = static_cast<double>(frames.size());
    const double loops = animation_->getLoops() ? animation_->getLoops() : 1;
    // The end shows the last frame; before it, frame floor(t * frames * loops) mod frames.
    int index = static_cast<int>(frames.size()) - 1;
    // With 4 frames and 2 loops, t = 0.65 gives floor(5.2) = 5, and 5 mod 4 shows frame 1. At t =
    // 1 the formula would wrap 8 to frame 0, hence the separate case.
    if (t < 1) index = static_cast<int>(std::fmod(std::floor(static_cast<double>(t) * n * loops), n));
    if (index < 0) index = 0;
    if (index == shown_) return;
    shown_ = index;
    sprite_->setDisplayFrame(frames[static_cast<size_t>(index)]);
}

}  // namespace engine
