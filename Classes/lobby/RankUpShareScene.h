#pragma once
// The rank-up share screen.
// For now the scene shows its name; the screen itself joins with its layer.

#include "widgets/StandInScene.h"

class RankUpShareScene : public StandInScene<RankUpShareScene, SCENE_RANK_UP_SHARE> {
public:
    static constexpr char kName[] = "RankUpShareScene";
};
