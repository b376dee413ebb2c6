/*
 * Fills and queries the id index; looking up an unknown id gives null and adds no entry.
 */
#include "SwfCharacterList.h"

void SwfCharacterList::Insert(SwfTag_Character const* tag) {
  characters_.insert(std::make_pair(static_cast<unsigned int>(tag->character_id), tag));
}

SwfTag_Character const* SwfCharacterList::Get(unsigned int id) const {
  auto it = characters_.find(id);
  return it == characters_.end() ? nullptr : it->second;
}
