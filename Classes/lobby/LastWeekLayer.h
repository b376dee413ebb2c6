#pragma once
// The content of last week's results: a turning light behind the title, the player's own rank
// counting down from 99, the player's picture, name and score, then the friends of the list by
// score (first three marked gold, silver and copper). OK leads to the ranking hub.

#include <cstdint>

#include "engine/nodes/Layer.h"
#include "foundation/Containers.h"

namespace engine {
class Sprite;
}
namespace bi {
class LastRankingInfo;
class LastRankingInfoList;
}  // namespace bi
class ListView;
class NumberNode;

class LastWeekLayer : public engine::Layer {
public:
    static LastWeekLayer* create();
    bool init() override;
    void BackgroundInit();
    void ContentInit();

    // Keeps the list (not owned), appends the player's own entry, sorts, computes the own rank,
    // starts the entrance and builds the rows.
    void UpdateLastRankingInfoList(bi::LastRankingInfoList* list);
    void StartAnimation();
    void SetRankNumber();
    void ShowRankList();
    void ListInit();
    void OkButtonClick(engine::Ref* sender);

    int own_rank() const { return own_rank_; }
    ListView* list_view() const { return list_view_; }
    NumberNode* rank_number() const { return rank_number_; }
    // The display numbers of the rows, in row order, with their uids.
    const bc::vector<int64_t>& row_uids() const { return row_uids_; }

private:
    engine::Sprite* light_ = nullptr;       // child of the layer
    engine::Sprite* cloud_ = nullptr;       // child of the layer
    engine::Sprite* name_plate_ = nullptr;  // child of the layer
    engine::Sprite* title_ = nullptr;       // child of the layer
    engine::Sprite* rank_mark_ = nullptr;   // child of the layer
    int own_rank_ = 0;
    bi::LastRankingInfoList* list_ = nullptr;
    bc::vector<const bi::LastRankingInfo*> entries_;
    ListView* list_view_ = nullptr;      // child of the layer
    NumberNode* rank_number_ = nullptr;  // child of the rank mark
    bc::vector<int64_t> row_uids_;
};
