#pragma once
// The rank-up screen: the friends the player has overtaken.
// For now the scene shows its name; the screen itself joins with its layer.

#include "widgets/StandInScene.h"

class RankUpScene : public StandInScene<RankUpScene, SCENE_RANK_UP, StandInTag::kUntagged> {
public:
    static constexpr char kName[] = "RankUpScene";
};
