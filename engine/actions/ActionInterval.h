#pragma once
// Interval actions: movement, scale, rotation, jumps, fades and tints, and the composites.

#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/ArgList.h"
#include "engine/base/Types.h"

namespace engine {

class ColorOpacity;

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    void update(float t) override;
};

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Point& position);
    virtual bool initWithDuration(float duration, const Point& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Point end_;
    Point start_;
    Point delta_;
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Point& delta);
    virtual bool initWithDuration(float duration, const Point& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Point delta_;
    Point start_;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    virtual bool initWithDuration(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float endX_ = 1, endY_ = 1;
    float startX_ = 1, startY_ = 1;
    float deltaX_ = 0, deltaY_ = 0;
};

// Multiplies the scale at start by the factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
};

// Turns to an angle: the start angle is reduced modulo 360 (keeping its sign), and a remaining
// turn beyond +-180 degrees is moved once by 360 towards zero.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float angle);
    virtual bool initWithDuration(float duration, float angle);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float end_ = 0;
    float start_ = 0;
    float diff_ = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float delta);
    virtual bool initWithDuration(float duration, float delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float delta_ = 0;
    float start_ = 0;
};

// Moves linearly by delta and adds height * 4f(1 - f) to y, f the fractional part of t * jumps.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Point& delta, float height, int jumps);
    virtual bool initWithDuration(float duration, const Point& delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Point start_;
    Point delta_;
    float height_ = 0;
    int jumps_ = 1;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Point& position, float height, int jumps);
    void startWithTarget(Node* target) override;

protected:
    Point end_;
};

// Colour and opacity actions change only targets with the colour-and-opacity interface.
// Opacity 255 * t truncated, whatever the opacity was before.
class FadeIn : public ActionInterval {
public:
    static FadeIn* create(float duration);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ColorOpacity* colorTarget_ = nullptr;
};

// Opacity 255 * (1 - t) truncated, whatever the opacity was before.
class FadeOut : public ActionInterval {
public:
    static FadeOut* create(float duration);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ColorOpacity* colorTarget_ = nullptr;
};

// From the opacity at start to the given one.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    virtual bool initWithDuration(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ColorOpacity* colorTarget_ = nullptr;
    uint8_t to_ = 0;
    uint8_t from_ = 0;
};

// From the colour at start to the given one.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
    virtual bool initWithDuration(float duration, uint8_t r, uint8_t g, uint8_t b);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ColorOpacity* colorTarget_ = nullptr;
    Color3B to_;
    Color3B from_;
};

// Runs its actions one after another; the duration is the sum. At every step each action whose
// end has passed is finished with update(1) and the next one started, so boundaries follow the
// sequence's elapsed time and instants due at the same moment all run in that step, in order.
class Sequence : public ActionInterval {
public:
    // Accepts a trailing null terminator; null entries are skipped.
    template <typename... A>
    static Sequence* create(FiniteTimeAction* first, A... rest) {
        std::vector<FiniteTimeAction*> actions;
        detail::collectArgs(actions, first, rest...);
        return createWithArray(actions);
    }
    static Sequence* createWithArray(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;
    virtual bool initWithArray(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;

protected:
    void advanceTo(float time, bool finished);
    std::vector<FiniteTimeAction*> actions_;
    std::vector<float> ends_;
    size_t current_ = 0;
    bool currentStarted_ = false;
};

// Runs its actions together for the longest duration.
class Spawn : public ActionInterval {
public:
    template <typename... A>
    static Spawn* create(FiniteTimeAction* first, A... rest) {
        std::vector<FiniteTimeAction*> actions;
        detail::collectArgs(actions, first, rest...);
        return createWithArray(actions);
    }
    static Spawn* createWithArray(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;
    virtual bool initWithArray(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;

protected:
    void advanceTo(float time, bool finished);
    std::vector<FiniteTimeAction*> actions_;
    std::vector<bool> done_;
};

// Runs its action `times` times; the duration is the product.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;
    virtual bool initWithAction(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    FiniteTimeAction* inner_ = nullptr;
    unsigned times_ = 1;
    unsigned done_ = 0;
    bool innerRunning_ = false;
};

// Restarts its action for ever, carrying the excess time over (zero excess too: a loop ending
// on a frame starts the next one in that frame); a zero-length action runs once per step.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;
    virtual bool initWithAction(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    ActionInterval* getInnerAction() const { return inner_; }

protected:
    // Bounds the restarts of one step when its dt spans many loops.
    static const int kMaxLoopsPerStep = 1000;
    ActionInterval* inner_ = nullptr;
};

}  // namespace engine
