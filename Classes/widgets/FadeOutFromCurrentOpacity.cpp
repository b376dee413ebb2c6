#include "widgets/FadeOutFromCurrentOpacity.h"

#include "engine/nodes/ColorOpacity.h"
#include "widgets/OpacityValue.h"

FadeOutFromCurrentOpacity* FadeOutFromCurrentOpacity::create(float duration, unsigned startOpacity) {
    auto* action = new FadeOutFromCurrentOpacity();
    if (!action->initWithDuration(duration)) {
        action->release();
        return nullptr;
    }
    action->autorelease();
    action->startOpacity_ = startOpacity;
    return action;
}

void FadeOutFromCurrentOpacity::update(float t) {
    if (!target_ || !colorTarget_) return;
    colorTarget_->setOpacity(OpacityLowByte(static_cast<float>(startOpacity_) * (1 - t)));
}
