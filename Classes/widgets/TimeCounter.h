#pragma once
// A countdown shown as hours, minutes and seconds with three number displays. It counts down one
// unit per tick and, when it passes zero, shows its finish image and runs a callback once.

#include <cstdint>

#include "engine/nodes/Node.h"
#include "widgets/NumberType.h"

namespace engine {
class CallFunc;
class Sprite;
}  // namespace engine

class NumberNode;

class TimeCounter : public engine::Node {
public:
    static TimeCounter* create();
    ~TimeCounter() override;
    bool init() override;
    void onExit() override;

    void SetNumberType(NumberType type) { numberType_ = type; }
    void SetNumberPosition(const engine::Point& minutes, const engine::Point& seconds);
    void SetNumberPosition(const engine::Point& hours, const engine::Point& minutes,
                           const engine::Point& seconds);
    // Null images are ignored.
    void SetColonImage(engine::Sprite* image, const engine::Point& position);
    // Shown only while the hours are not zero.
    void SetColon2Image(engine::Sprite* image, const engine::Point& position);
    void SetCountFinishedImage(engine::Sprite* image, const engine::Point& position);
    void SetBackground(engine::Sprite* background);
    // Retained until replaced or the counter leaves the scene graph.
    void SetFinishCallbackFunction(engine::CallFunc* callback);
    // Reschedules the tick at the new period, also while stopped: call it just before SetTime.
    void SetUpdatePeriod(float seconds);
    void SetTime(int64_t units);
    void Start();
    void Stop();
    void Finish();
    void DisplayFinishState();
    void TimeCounterProcess(float elapsed);

    // Introspection for owners and tests.
    int64_t remaining() const { return remaining_; }
    bool isCounting() const { return running_; }
    NumberNode* hours() const { return hours_; }
    NumberNode* minutes() const { return minutes_; }
    NumberNode* seconds() const { return seconds_; }

private:
    void replaceImage(engine::Sprite*& slot, engine::Sprite* image, const engine::Point& position, int z);

    engine::CallFunc* finishCallback_ = nullptr;
    int64_t remaining_ = 0;
    bool running_ = false;
    NumberType numberType_ = NUMBER_TYPE_0;
    NumberNode* hours_ = nullptr;
    NumberNode* minutes_ = nullptr;
    NumberNode* seconds_ = nullptr;
    engine::Sprite* finishImage_ = nullptr;
    engine::Sprite* colon_ = nullptr;
    engine::Sprite* colon2_ = nullptr;
    float updatePeriod_ = 1.0f;
};
