#pragma once
// Last week's results: asks the server for them and shows them.
// For now the scene shows its name; the screen itself joins with its layer.

#include "widgets/StandInScene.h"

class LastWeekScene : public StandInScene<LastWeekScene, SCENE_LAST_WEEK, StandInTag::kUntagged> {
public:
    static constexpr char kName[] = "LastWeekScene";
};
