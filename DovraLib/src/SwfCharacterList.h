#pragma once

#include "SwfTag.h"
#include "foundation/Containers.h"

// Index from character id to definition tag; points at tags owned elsewhere.
class SwfCharacterList {
 public:
  // Adds the tag under its id unless the id is present: the first tag wins.
  void Insert(SwfTag_Character const* tag);
  SwfTag_Character const* Get(unsigned int id) const;
  void Clear() { characters_.clear(); }
  size_t Size() const { return characters_.size(); }

 private:
  bc::unordered_map<unsigned int, SwfTag_Character const*> characters_;
};
