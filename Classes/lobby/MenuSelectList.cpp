/*
 * Lets one touch drive both a row's button and the list around it; with fewer than three
 * ancestors, or another kind of node there, only the menu reacts.
 */
#include "lobby/MenuSelectList.h"

#include "widgets/ListView.h"

MenuSelectList* MenuSelectList::create() {
    return engine::createDefault<MenuSelectList>();
}

void MenuSelectList::touchMoved(engine::Touch* touch, engine::Event* event) {
    engine::Menu::touchMoved(touch, event);
    engine::Node* row = getParent();
    engine::Node* base = row ? row->getParent() : nullptr;
    if (auto* list = dynamic_cast<ListView*>(base ? base->getParent() : nullptr))
        list->touchesMoved({touch}, event);
}
