#pragma once
// The time bar at the bottom of the game screen: the bar over its background, shrinking with the
// time left, and the seconds in two digits.

#include "engine/nodes/Node.h"

class Gauge;
class NumberNode;

class GameTimerLayer : public engine::Node {
public:
    static GameTimerLayer* create();
    bool init() override;

    void SetTimerTime(unsigned ms);
    // The bar's percentage for the time left: ms x 100 / 60000.
    static float CalTimerPercent(unsigned ms);
    void SetTimerNumber(unsigned seconds);

    Gauge* bar() const { return bar_; }
    NumberNode* units() const { return units_; }
    NumberNode* tens() const { return tens_; }

private:
    Gauge* bar_ = nullptr;         // child of the background
    NumberNode* units_ = nullptr;  // child of the background
    NumberNode* tens_ = nullptr;   // child of the background
};
