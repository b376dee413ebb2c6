#pragma once
// The new high-score screen.
// For now the scene shows its name; the screen itself joins with its layer.

#include "widgets/StandInScene.h"

class HighScoreScene : public StandInScene<HighScoreScene, SCENE_HIGH_SCORE> {
public:
    static constexpr char kName[] = "HighScoreScene";
};
