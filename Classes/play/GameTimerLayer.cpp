/*
 * Shows the time left as a bar and two digits, both fed from one millisecond value through
 * SetTimerTime. Each part is optional: one that could not be created is skipped at every update.
 */
#include "play/GameTimerLayer.h"

#include <algorithm>

#include "engine/render/Sprite.h"
#include "play/Gauge.h"
#include "widgets/NumberNode.h"
#include "widgets/Place.h"

namespace {

const SpriteLook kBackground = {"game/timer_bg.png", {}, {{0.5f, 0}, {320, 87}}};
const Placement kUnits = {{0, 0}, {322, 10}};
// The tens end at 318 and the units start at 322, so the pair stays centred on 320 whatever the
// digit widths.
const Placement kTens = {{1, 0}, {318, 10}};
const float kFullMs = 60000;

}  // namespace

GameTimerLayer* GameTimerLayer::create() {
    return engine::createDefault<GameTimerLayer>();
}

bool GameTimerLayer::init() {
    if (!Node::init()) return false;
    engine::Node* background = PlaceSprite(this, kBackground);
    // Without the background picture the parts hang on the layer itself, at the same offsets.
    if (!background) background = this;
    bar_ = PlaceNode(background, Gauge::create("game/timer_gauge.png"), {{0, 0}, {0, 0}});
    units_ = PlaceNode(background, NumberNode::create(NUMBER_TYPE_9, 0, false), kUnits);
    tens_ = PlaceNode(background, NumberNode::create(NUMBER_TYPE_9, 0, false), kTens);
    return true;
}

float GameTimerLayer::CalTimerPercent(unsigned ms) {
    // 30000 ms gives 50 and 60000 ms gives 100; more time than that gives more than 100.
    return std::max(0.0f, static_cast<float>(ms) * 100 / kFullMs);
}

void GameTimerLayer::SetTimerTime(unsigned ms) {
    if (bar_) bar_->setPercentage(CalTimerPercent(ms));
    // The division drops the fraction: 59999 ms shows 59, and 999 ms already shows 0.
    SetTimerNumber(ms / 1000);
}

void GameTimerLayer::SetTimerNumber(unsigned seconds) {
    if (units_) units_->SetNumber(NUMBER_TYPE_9, seconds % 10, false);
    if (tens_) tens_->SetNumber(NUMBER_TYPE_9, seconds / 10, false);
}
