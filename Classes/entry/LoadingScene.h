#pragma once
// The loading screen: the logo, then the loading layer (pre-game check, preloading, login).
// For now the scene shows its name; the screen itself joins with its layer.

#include "widgets/StandInScene.h"

class LoadingScene : public StandInScene<LoadingScene, SCENE_LOADING> {
public:
    static constexpr char kName[] = "LoadingScene";
};
