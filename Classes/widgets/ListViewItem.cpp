/*
 * Carries the list's classification into drawing and input: the three setters record whether the
 * row crosses an edge and show or hide it, and visit puts the list's scissor calls around a
 * crossing row. Removal is routed through the owning list, found two levels up through the base
 * node.
 */
#include "widgets/ListViewItem.h"

#include "engine/nodes/Menu.h"
#include "widgets/ListView.h"

ListViewItem::ListViewItem(const engine::Size& size) {
    setContentSize(size);
}

bool ListViewItem::Init() {
    return true;
}

void ListViewItem::SetInBound() {
    at_boundary_ = false;
    setVisible(true);
    SetMenuDisabled(true);
}

void ListViewItem::SetAtBound() {
    at_boundary_ = true;
    setVisible(true);
    SetMenuDisabled(true);
}

void ListViewItem::SetOutOfBound() {
    at_boundary_ = false;
    setVisible(false);
}

void ListViewItem::SetMenuDisabled(bool enabled) {
    for (engine::Node* child : getChildren()) {
        if (auto* menu = dynamic_cast<engine::Menu*>(child)) menu->setEnabled(enabled);
    }
}

void ListViewItem::removeFromParentAndCleanup(bool cleanup) {
    if (ListView* list = OwningList()) {
        list->removeChild(this, cleanup);
        return;
    }
    engine::Node::removeFromParentAndCleanup(cleanup);
}

ListView* ListViewItem::OwningList() const {
    engine::Node* base = getParent();
    return base ? dynamic_cast<ListView*>(base->getParent()) : nullptr;
}

void ListViewItem::visit() {
    // The owner is looked up once, so the two scissor calls stay paired even if drawing changes
    // the row's state.
    ListView* list = at_boundary_ && isVisible() ? OwningList() : nullptr;
    if (list) list->BeforeDraw();
    engine::Node::visit();
    if (list) list->AfterDraw();
}
