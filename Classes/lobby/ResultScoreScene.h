#pragma once
// The result screen: the score of the game just played.
// For now the scene shows its name; the screen itself joins with its layer.

#include "widgets/StandInScene.h"

class ResultScoreScene : public StandInScene<ResultScoreScene, SCENE_RESULT_SCORE> {
public:
    static constexpr char kName[] = "ResultScoreScene";
};
