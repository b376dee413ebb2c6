/*
 * Turns a gauge percentage into what the player sees: the filled width of a bar, the opacity of a
 * reward icon, and short flashes or a shake. A new percentage enters through setPercentage, which
 * compares it with last_percentage_ to tell a loss and a completed gauge from an ordinary change.
 * init builds the icon and the bar under one container; a sprite that cannot be made leaves its
 * pointer null, which is why the effect methods test their pointers first.
 */
#include "play/CoinGaugeLayer.h"

#include <algorithm>

#include "engine/actions/ActionInterval.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "widgets/Place.h"

namespace {

const engine::Point kContainer(107, 794);
const char* const kReward = "game/combo_reward.png";
const char* const kBar = "game/combo_gauge.png";
const engine::Rect kIconFrame(0, 0, 80, 80);
const engine::Rect kIconHighlightFrame(80, 0, 80, 80);
const engine::Rect kBarFrame(0, 0, 191, 44);
const engine::Rect kBarHighlightFrame(191, 0, 191, 44);
const engine::Color3B kWhite(255, 255, 255);
const SpriteLook kIcon = {kReward, kIconFrame, {{1, 0}, {0, 0}}};
const SpriteLook kIconGlow = {kReward, kIconFrame, {{0, 0}, {0, 0}}, kWhite, 0};
const SpriteLook kIconHighlight = {kReward, kIconHighlightFrame, {{0, 0}, {0, 0}}, kWhite, 0};
const SpriteLook kBarGlow = {kBar, kBarFrame, {{0, 0}, {0, 0}}, kWhite, 0};
const SpriteLook kBarHighlight = {kBar, kBarHighlightFrame, {{0, 0}, {0, 0}}, kWhite, 0};
const engine::Point kBarPosition(95, 23);
const float kIconBase = 96;
const float kFlashSeconds = 0.2f;
const float kGlowSeconds = 0.4f;
const float kGlowFade = 0.1f;
const float kShakeStep = 0.1f;

}  // namespace

CoinGaugeLayer* CoinGaugeLayer::create() {
    return engine::createDefault<CoinGaugeLayer>();
}

bool CoinGaugeLayer::init() {
    if (!Layer::init()) return false;
    engine::Node* container = engine::Node::create();
    if (!container) return false;
    container->setPosition(kContainer);
    addChild(container);
    icon_ = PlaceSprite(container, kIcon);
    if (icon_) {
        icon_glow_ = PlaceSprite(icon_, kIconGlow);
        icon_highlight_ = PlaceSprite(icon_, kIconHighlight);
    }
    if (engine::Sprite* barSprite = MakeSprite({kBar, kBarFrame, {}})) {
        bar_ = engine::ProgressTimer::create(barSprite);
        if (bar_) {
            bar_->setType(engine::ProgressTimer::Type::Bar);
            bar_->setPercentage(0);
            // With the midpoint at the left edge and a change rate of (1, 0) the bar grows from
            // left to right at its full height.
            bar_->setMidpoint(engine::Point(0, 0));
            bar_->setBarChangeRate(engine::Point(1, 0));
            bar_->setPosition(kBarPosition);
            container->addChild(bar_);
            bar_glow_ = PlaceSprite(bar_, kBarGlow);
            bar_highlight_ = PlaceSprite(bar_, kBarHighlight);
        }
    }
    RunRewardIconEffect(0);
    last_percentage_ = 0;
    return true;
}

void CoinGaugeLayer::setPercentage(float percentage) {
    if (bar_) bar_->setPercentage(percentage);
    RunRewardIconEffect(percentage);
    // GameLogic::GaugeIncrement reports 100 and then 0 when the gauge fills, so this pair means a
    // reward, not a loss. A drop to 0 from another value takes the path below.
    if (percentage == 0 && last_percentage_ == 100) {
        RunRewardEffect();
        last_percentage_ = 0;
        return;
    }
    if (icon_highlight_) icon_highlight_->runAction(engine::FadeOut::create(kFlashSeconds));
    // Has to run before last_percentage_ is overwritten, since the loss test needs the old value.
    if (isGaugeReduce(percentage)) RunRewardIconShake();
    last_percentage_ = percentage;
}

void CoinGaugeLayer::RunRewardIconEffect(float percentage) {
    if (!icon_) return;
    // 50 percent gives 127.5 + 96 = 223.5, cut to 223. From about 62.4 percent the cap holds the
    // value at 255, so the cast to uint8_t stays in range.
    icon_->setOpacity(static_cast<uint8_t>(std::min(255.0f, percentage * 255 / 100 + kIconBase)));
}

bool CoinGaugeLayer::isGaugeReduce(float percentage) const {
    if (last_percentage_ == 0) return false;
    // A fall to a value above 0 counts as a loss, for example 50 after 71. A fall to 0 counts when
    // the old value was 50 or less, as when a miss empties a low gauge.
    return (percentage != 0 && last_percentage_ > percentage) || (last_percentage_ <= 50 && percentage == 0);
}

void CoinGaugeLayer::RunRewardIconShake() {
    if (!icon_) return;
    icon_->stopAllActions();
    // The MoveBy steps are relative, so a shake that was cut short must first go home. The new one
    // then stands at x = 2, -1, 2 and 0. The highlight's fade runs on a child node and is not
    // stopped here.
    icon_->setPosition(engine::Point(0, 0));
    icon_->runAction(engine::Sequence::create(engine::MoveTo::create(kShakeStep, engine::Point(0, 0)),
                                              engine::MoveBy::create(kShakeStep, engine::Point(2, 0)),
                                              engine::MoveBy::create(kShakeStep, engine::Point(-3, 0)),
                                              engine::MoveBy::create(kShakeStep, engine::Point(3, 0)),
                                              engine::MoveTo::create(kShakeStep, engine::Point(0, 0))));
}

void CoinGaugeLayer::RunRewardEffect() {
    for (engine::Sprite* glow : {icon_glow_, bar_glow_}) {
        if (!glow) continue;
        glow->setOpacity(255);
        glow->runAction(engine::Sequence::create(engine::DelayTime::create(kGlowSeconds),
                                                 engine::FadeOut::create(kGlowFade)));
    }
    for (engine::Sprite* highlight : {icon_highlight_, bar_highlight_}) {
        if (!highlight) continue;
        highlight->runAction(engine::Sequence::create(engine::FadeOut::create(kFlashSeconds),
                                                      engine::FadeOut::create(kGlowSeconds)));
    }
}
