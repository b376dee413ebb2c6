#pragma once
// The menu of one picker row: a plain menu that also hands each move of its touch to the list
// holding its row, so a drag begun on a row scrolls the list.

#include "engine/nodes/Menu.h"

class MenuSelectList : public engine::Menu {
public:
    // An empty menu, created and initialised like any menu.
    static MenuSelectList* create();
    // The menu's own move handling, then the same touch to the list when the menu's parent's
    // parent's parent (row, the list's scrolling node, list) is a ListView.
    void touchMoved(engine::Touch* touch, engine::Event* event) override;
};
