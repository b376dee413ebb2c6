#pragma once
// The network-error screen: a popup whose confirm button ends the game.
// For now the scene shows its name; the screen itself joins with its layer.

#include "widgets/StandInScene.h"

class NetworkErrorScene : public StandInScene<NetworkErrorScene, SCENE_NETWORK_ERROR, StandInTag::kUntagged> {
public:
    static constexpr char kName[] = "NetworkErrorScene";
};
