#pragma once
// The easing of a falling jewel: the jewel curve first, then the standard bounce-out on its
// result.

#include "engine/actions/ActionEase.h"

class EaseBounceOutForJewel : public engine::EaseBounceOut {
public:
    // Null when the inner action is null.
    static EaseBounceOutForJewel* create(engine::ActionInterval* inner);
    void update(float t) override;
    float ease(float t) override;
    // The jewel curve: dips to -0.0025, rises to 1 at 1.1/a, falls to 0.9755 and returns to 1.
    float bounceTime(float t) override;
};
