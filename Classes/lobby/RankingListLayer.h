#pragma once
// One scrolling ranking list of the hub: list type 1 the friends ranking, 2 the weekly league.
// Rows by score, highest first, medals for the first three, and a heart-send button (or the
// countdown to the next send) for every entry but the player's own. Shown, it slides to the
// player's own row.

#include <cstdint>

#include "engine/nodes/Layer.h"
#include "foundation/Containers.h"

namespace bi {
class RankingInfo;
}
class ListView;
class RankingLayer;
class RankingListViewItem;

class RankingListLayer : public engine::Layer {
public:
    static constexpr int64_t kSendWaitSeconds = 14400;

    static RankingListLayer* create();
    ~RankingListLayer() override;
    bool init() override;
    // Deletes the entry copies, then the layer's own exit.
    void onExit() override;

    // Copies, filters and sorts the model's list of the type and builds the rows.
    void ConstructRankingListView(int listType);
    // The hub that receives send taps (not retained).
    void SetRankingLayer(RankingLayer* layer) { ranking_layer_ = layer; }
    // The send buttons' handler: hands the tap to the hub with this list's entries.
    void SendHeartButton(engine::Ref* sender);
    // The row of the uid shows the greyed button and a countdown of `seconds`.
    void ChangeHeartButtonToTimer(long long uid, long long seconds);
    // Slides the list into its start position.
    void ResetListAnimataion();
    // The start offset of the slide for an own rank r among n entries (see ResetListAnimataion).
    static int StartOffset(int ownRank, int count);

    int own_rank() const { return own_rank_; }
    int list_type() const { return list_type_; }
    const bc::vector<bi::RankingInfo const*>& entries() const { return entries_; }
    ListView* list_view() const { return list_view_; }

private:
    void ClearEntries();
    void BuildRow(const bi::RankingInfo& entry, int rank, int64_t now);

    int own_rank_ = 0;
    int list_type_ = 0;
    RankingLayer* ranking_layer_ = nullptr;
    bc::vector<bi::RankingInfo const*> entries_;  // owned
    ListView* list_view_ = nullptr;               // child of this layer
};
