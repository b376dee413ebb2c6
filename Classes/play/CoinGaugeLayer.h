#pragma once
// The special-jewel gauge at the top left of the game screen: the reward icon, brighter as the
// gauge fills, and the bar. Every change flashes the icon, a loss shakes it, and a filled gauge
// plays the reward flash.

#include "engine/nodes/Layer.h"

namespace engine {
class ProgressTimer;
class Sprite;
}  // namespace engine

class CoinGaugeLayer : public engine::Layer {
public:
    static CoinGaugeLayer* create();
    bool init() override;

    void setPercentage(float percentage);
    // The icon's opacity for the percentage: 96 when empty, up to 255.
    void RunRewardIconEffect(float percentage);
    void RunRewardIconShake();
    // Whether the change to the percentage is a loss (a miss).
    bool isGaugeReduce(float percentage) const;
    void RunRewardEffect();

    engine::ProgressTimer* bar() const { return bar_; }
    engine::Sprite* icon() const { return icon_; }
    engine::Sprite* icon_highlight() const { return icon_highlight_; }
    engine::Sprite* icon_glow() const { return icon_glow_; }
    float last_percentage() const { return last_percentage_; }
    void set_last_percentage(float percentage) { last_percentage_ = percentage; }

private:
    engine::ProgressTimer* bar_ = nullptr;      // child of the container
    engine::Sprite* icon_ = nullptr;            // child of the container
    engine::Sprite* icon_glow_ = nullptr;       // child of the icon
    engine::Sprite* icon_highlight_ = nullptr;  // child of the icon
    engine::Sprite* bar_glow_ = nullptr;        // child of the bar
    engine::Sprite* bar_highlight_ = nullptr;   // child of the bar
    float last_percentage_ = 0;
};
