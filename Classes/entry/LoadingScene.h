#pragma once
// The loading screen, first of every start and where a new account returns: the logo for one
// second, then the loading layer (pre-game check, preloading, start button, login) that hands
// over to the tutorial, last week's results or the ranking hub.

#include "engine/nodes/Scene.h"

class LoadingScene : public engine::Scene {
public:
    static LoadingScene* create();
    // Tag 1 and the logo layer.
    bool init() override;
};
