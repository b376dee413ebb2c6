#pragma once
// An opacity change from one value to another.

#include <cstdint>

#include "engine/actions/ActionInterval.h"

class OpacityAnimation : public engine::FadeOut {
public:
    static OpacityAnimation* create(float duration, unsigned from, unsigned to);
    bool initWithOpacities(float duration, unsigned from, unsigned to);
    // Targets without opacity are left alone.
    void update(float t) override;

private:
    uint32_t from_ = 0;
    uint32_t to_ = 0;
};
