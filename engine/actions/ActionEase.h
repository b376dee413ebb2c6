#pragma once
// Easing wrappers: each runs an inner interval action with a reshaped time.

#include "engine/actions/ActionInterval.h"

namespace engine {

class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    // Fails for a null inner action.
    virtual bool initWithAction(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return inner_; }
    // The reshaped time; identity here.
    virtual float ease(float t) { return t; }

protected:
    ActionInterval* inner_ = nullptr;
};

class EaseRateAction : public ActionEase {
public:
    virtual bool initWithAction(ActionInterval* action, float rate);
    float getRate() const { return rate_; }

protected:
    float rate_ = 1;
};

// t^rate
class EaseIn : public EaseRateAction {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    float ease(float t) override;
};

// t^(1/rate)
class EaseOut : public EaseRateAction {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    float ease(float t) override;
};

// t at 0 and 1, else 2^(-10t) * sin((t - p/4) * 2pi / p) + 1.
class EaseElasticOut : public ActionEase {
public:
    static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);
    virtual bool initWithAction(ActionInterval* action, float period);
    float getPeriod() const { return period_; }
    float ease(float t) override;

protected:
    float period_ = 0.3f;
};

// u^2 ((s + 1) u + s) + 1 with u = t - 1 and s = 1.70158.
class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);
    float ease(float t) override;
};

// The standard piecewise bounce through bounceTime.
class EaseBounceOut : public ActionEase {
public:
    static EaseBounceOut* create(ActionInterval* action);
    virtual float bounceTime(float t);
    float ease(float t) override { return bounceTime(t); }
};

}  // namespace engine
