#pragma once
// The ranking hub.
// For now the scene shows its name; the screen itself joins with its layer.

#include "widgets/StandInScene.h"

class RankingScene : public StandInScene<RankingScene, SCENE_RANKING> {
public:
    static constexpr char kName[] = "RankingScene";
};
