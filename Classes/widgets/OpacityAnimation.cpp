/*
 * Fades a target by linear interpolation between two stored opacities. The create call passes them
 * through the initializer, and each update writes the value for progress t to the target, cut down
 * to one byte.
 */
#include "widgets/OpacityAnimation.h"

#include "engine/nodes/ColorOpacity.h"
#include "widgets/OpacityValue.h"

OpacityAnimation* OpacityAnimation::create(float duration, unsigned from, unsigned to) {
    return engine::createWith<OpacityAnimation>(&OpacityAnimation::initWithOpacities, duration, from, to);
}

bool OpacityAnimation::initWithOpacities(float duration, unsigned from, unsigned to) {
    if (!initWithDuration(duration)) return false;
    from_ = from;
    to_ = to;
    return true;
}

void OpacityAnimation::update(float t) {
    if (!target_ || !colorTarget_) return;
    // from and the difference as signed 32-bit values, the sum in float.
    const int32_t from = static_cast<int32_t>(from_);
    // The unsigned difference wraps for a fade down and the cast restores its sign: from 255 to 0
    // gives -255, so t = 0.5 yields 127.5, stored as 127.
    const int32_t delta = static_cast<int32_t>(to_ - from_);
    colorTarget_->setOpacity(OpacityLowByte(static_cast<float>(from) + static_cast<float>(delta) * t));
}
