#pragma once
// The tutorial overlay of the game screen. A stand-in for now: its first-game start only starts
// the game with its music and hint, as the overlay does once its first texts are read.

#include "engine/nodes/Layer.h"

class TutorialLayer : public engine::Layer {
public:
    static TutorialLayer* create();
    // Starts and resumes the game, starts the game music, shows the hint.
    void startPlayA();
};
