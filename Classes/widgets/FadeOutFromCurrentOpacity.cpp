/*
 * Lowers the target's opacity in a straight line from the start value kept at creation, as start
 * times 1 - t on each update. From 200, t = 0.25 gives 150 and t = 1 gives 0.
 */
#include "widgets/FadeOutFromCurrentOpacity.h"

#include "engine/nodes/ColorOpacity.h"
#include "widgets/OpacityValue.h"

FadeOutFromCurrentOpacity* FadeOutFromCurrentOpacity::create(float duration, unsigned startOpacity) {
    return engine::createWith<FadeOutFromCurrentOpacity>(&FadeOutFromCurrentOpacity::initWithStart, duration,
                                                         startOpacity);
}

bool FadeOutFromCurrentOpacity::initWithStart(float duration, unsigned startOpacity) {
    if (!initWithDuration(duration)) return false;
    startOpacity_ = startOpacity;
    return true;
}

void FadeOutFromCurrentOpacity::update(float t) {
    if (!target_ || !colorTarget_) return;
    colorTarget_->setOpacity(OpacityLowByte(static_cast<float>(startOpacity_) * (1 - t)));
}
