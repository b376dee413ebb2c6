#pragma once
// Starts a scale-and-fade entrance on a node at a later moment of a screen's timed sequence: the
// screen runs a delay and a call-function action whose target is the wrapper and whose selector
// is one effect. The call-function action keeps the wrapper alive until it has run. The node is
// not retained.
//
// T is the engine's node or the framed box; ScaleAndFadeInWithCustomize is meant for the framed
// box and needs of T only what every node has.

#include <algorithm>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Ref.h"

template <typename T>
class EffectWrapper : public engine::Ref {
public:
    static EffectWrapper* create() { return engine::createDefault<EffectWrapper>(); }

    static EffectWrapper* create(T* node, float duration) {
        return engine::createWith<EffectWrapper>(&EffectWrapper::initWithNode, node, duration);
    }

    virtual bool init() { return true; }
    // init, then the node and the duration of the effects.
    bool initWithNode(T* node, float duration) {
        if (!init()) return false;
        node_ = node;
        duration_ = duration;
        return true;
    }

    void SetNode(T* node) { node_ = node; }
    T* node() const { return node_; }
    float duration() const { return duration_; }

    // Fade in over 0.4 d; scale to 0.2, show, scale to 1 over d.
    void ScaleAndFadeIn() {
        if (!node_) return;
        node_->runAction(engine::FadeIn::create(0.4f * duration_));
        node_->runAction(engine::Sequence::create(engine::ScaleTo::create(0, 0.2f), engine::Show::create(),
                                                  engine::ScaleTo::create(duration_, 1.0f)));
    }

    // As ScaleAndFadeIn with an elastic-out growth.
    void ScaleAndFadeInWithElasticOut() {
        if (!node_) return;
        node_->runAction(engine::FadeIn::create(0.4f * duration_));
        node_->runAction(elasticGrowth());
    }

    // Two fades started together, the longer one last, so it decides the opacity.
    void ScaleAndFadeInBBoing() {
        if (!node_) return;
        node_->runAction(engine::FadeIn::create(0.4f * duration_));
        node_->runAction(engine::FadeIn::create(duration_));
        node_->runAction(elasticGrowth());
    }

    // Shortens the stored duration by 0.3 s each time, then grows, waits 0.3 s, overshoots to
    // 1.1 and settles. A duration at or below 0 makes the steps instant.
    void ScaleAndFadeInWithCustomize() {
        if (!node_) return;
        node_->runAction(engine::FadeIn::create(std::max(0.0f, 0.4f * duration_)));
        duration_ -= 0.3f;
        const float d = std::max(0.0f, duration_);
        node_->runAction(engine::Sequence::create(
            engine::ScaleTo::create(0, 0.2f), engine::Show::create(), engine::ScaleTo::create(0.3f * d, 1.0f),
            engine::DelayTime::create(0.3f), engine::ScaleTo::create(0.3f * d, 1.1f),
            engine::ScaleTo::create(0.4f * d, 1.0f)));
    }

protected:
    engine::Sequence* elasticGrowth() {
        return engine::Sequence::create(
            engine::ScaleTo::create(0, 0.2f), engine::Show::create(),
            engine::EaseElasticOut::create(engine::ScaleTo::create(duration_, 1.0f)));
    }

    float duration_ = 1.0f;
    T* node_ = nullptr;
};
