#pragma once
// One row of a ListView: a node of the row's size whose content the screens add as children
// (buttons are engine menus among its direct children). The list classifies every row as in
// bound (wholly inside), at boundary (crossing an edge: drawn under the list's scissor box) or
// out of bound (hidden).

#include "engine/nodes/Node.h"

class ListView;

class ListViewItem : public engine::Node {
public:
    explicit ListViewItem(const engine::Size& size);
    virtual bool Init();

    // Not at boundary, visible, menus enabled.
    void SetInBound();
    // At boundary, visible, menus enabled.
    void SetAtBound();
    // Not at boundary, hidden; the menus are left as they are.
    void SetOutOfBound();
    bool at_boundary() const { return at_boundary_; }

    // Sets the enabled state of every engine menu among the direct children (true enables).
    void SetMenuDisabled(bool enabled);

    // A row at boundary is drawn with the owning list's scissor box switched on.
    void visit() override;

    // A row of a list leaves through the list, so the rows below move up and the list forgets
    // it; any other node leaves its parent as usual.
    void removeFromParentAndCleanup(bool cleanup) override;

    // The list whose base node holds this row, or null.
    ListView* OwningList() const;

private:
    bool at_boundary_ = false;
};
