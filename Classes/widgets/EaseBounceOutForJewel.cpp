/*
 * Eases an inner action by feeding it the time after two curves, the jewel curve and then the
 * standard bounce.
 */
#include "widgets/EaseBounceOutForJewel.h"

namespace {
const float kJewelA = 1.8f;
}

EaseBounceOutForJewel* EaseBounceOutForJewel::create(engine::ActionInterval* inner) {
    return engine::createWith<EaseBounceOutForJewel>(&engine::ActionEase::initWithAction, inner);
}

void EaseBounceOutForJewel::update(float t) {
    inner_->update(ease(t));
}

float EaseBounceOutForJewel::ease(float t) {
    return EaseBounceOut::bounceTime(bounceTime(t));
}

// The pieces meet: 0 at 0.1/a, and 1 at 1.1/a, since 0.2 * 0.35 * 0.35 + 0.9755 = 1.
float EaseBounceOutForJewel::bounceTime(float t) {
    const float a = kJewelA;
    if (t < 0.1f / a) {
        const float x = t - 0.05f / a;
        return a * a * x * x - 0.0025f;
    }
    if (t < 1.1f / a) {
        const float x = t - 0.1f / a;
        return a * a * x * x;
    }
    const float x = t - 1.1f / a - 0.35f / a;
    return 0.2f * a * a * x * x + 0.9755f;
}
