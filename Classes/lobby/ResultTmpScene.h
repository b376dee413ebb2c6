#pragma once
// The developer's scene-jump menu.
// For now the scene shows its name; the screen itself joins with its layer.

#include "widgets/StandInScene.h"

class ResultTmpScene : public StandInScene<ResultTmpScene, SCENE_RESULT_TMP, StandInTag::kUntagged> {
public:
    static constexpr char kName[] = "ResultTmpScene";
};
