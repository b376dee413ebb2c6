/*
 * Feeds a table from ready-made cells, whose index is simply the order in which they were added.
 */
#include "widgets/RankingListDataSource.h"

#include "widgets/RankingInfo.h"

RankingListDataSource::~RankingListDataSource() = default;

engine::Size RankingListDataSource::cellSizeForTable(engine::TableView*) {
    return engine::Size(50, 50);
}

// With 3 cells, index 2 is the last one served and index 3 gives null.
engine::TableViewCell* RankingListDataSource::tableCellAtIndex(engine::TableView*, unsigned idx) {
    return idx < cells_.size() ? cells_[idx] : nullptr;
}

unsigned RankingListDataSource::numberOfCellsInTableView(engine::TableView*) {
    return static_cast<unsigned>(cells_.size());
}

void RankingListDataSource::AddRankingInfo(RankingInfo* cell) {
    cells_.push_back(cell);
}
