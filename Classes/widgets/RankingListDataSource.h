#pragma once
// A table-view data source over a list of ranking cells, which it does not retain.

#include <vector>

#include "engine/nodes/TableView.h"

class RankingInfo;

class RankingListDataSource : public engine::TableViewDataSource {
public:
    ~RankingListDataSource() override;
    // (50, 50) for any table.
    engine::Size cellSizeForTable(engine::TableView* table) override;
    // Null past the last cell.
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(engine::TableView* table) override;

    void AddRankingInfo(RankingInfo* cell);

private:
    std::vector<RankingInfo*> cells_;
};
