#pragma once
// A fade-out from a given opacity to 0, whatever opacity the node had before.

#include <cstdint>

#include "engine/actions/ActionInterval.h"

class FadeOutFromCurrentOpacity : public engine::FadeOut {
public:
    static FadeOutFromCurrentOpacity* create(float duration, unsigned startOpacity);
    bool initWithStart(float duration, unsigned startOpacity);
    // Targets without opacity are left alone.
    void update(float t) override;

private:
    uint32_t startOpacity_ = 0;
};
