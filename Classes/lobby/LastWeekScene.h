#pragma once
// Last week's results (scene 14): asks the server for the friends' scores of last week and,
// once the reply carries them, shows them in a LastWeekLayer. Its back key asks whether to exit.

#include <memory>

#include "engine/nodes/Scene.h"

namespace bi {
class LastRankingInfoList;
}
namespace bp {
class PmResponseLastWeek;
}
class LastWeekLayer;

class LastWeekScene : public engine::Scene {
public:
    static LastWeekScene* create();
    ~LastWeekScene() override;
    // Sends the request with the loading overlay.
    bool init() override;
    void OnLastWeekResponse(bp::PmResponseLastWeek& reply);
    // Tag 14 and the layer with the received list.
    void finishDataLoading();

    LastWeekLayer* layer() const { return layer_; }

private:
    std::unique_ptr<bi::LastRankingInfoList> list_;
    LastWeekLayer* layer_ = nullptr;  // child of the scene
};
