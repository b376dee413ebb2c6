#pragma once
// Declarations for table views: the data source a table asks for its cells and the cell node.
// The table view itself is not provided; a data source can be written and called without one.

#include "engine/base/Types.h"
#include "engine/nodes/Node.h"

namespace engine {

class TableView;

// One row of a table.
class TableViewCell : public Node {};

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual Size cellSizeForTable(TableView* table) = 0;
    virtual TableViewCell* tableCellAtIndex(TableView* table, unsigned idx) = 0;
    virtual unsigned numberOfCellsInTableView(TableView* table) = 0;
};

}  // namespace engine
