#pragma once
// The first-run tutorial's overlay over the screens it drives. Stand-in until the overlay is
// built: it draws nothing and only records which chain was started.

#include "engine/nodes/Layer.h"

class TutorialLayer : public engine::Layer {
public:
    static TutorialLayer* create();
    bool init() override;
    // The sign-up chain on the login form.
    void startSignup() { ++signup_starts_; }
    int signup_starts() const { return signup_starts_; }

private:
    int signup_starts_ = 0;
};
