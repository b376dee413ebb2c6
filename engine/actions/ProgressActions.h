#pragma once
// Progress-bar actions: they change only progress timers.

#include "engine/actions/ActionInterval.h"

namespace engine {

class ProgressTimer;

// From the percentage at start to the given one.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percent);
    virtual bool initWithDuration(float duration, float percent);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ProgressTimer* timer_ = nullptr;
    float to_ = 0;
    float from_ = 0;
};

class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercent, float toPercent);
    virtual bool initWithDuration(float duration, float fromPercent, float toPercent);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ProgressTimer* timer_ = nullptr;
    float from_ = 0;
    float to_ = 0;
};

}  // namespace engine
