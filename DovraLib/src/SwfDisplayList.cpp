/*
 * Keeps one timeline's characters in a table keyed by depth and deletes them as they leave it.
 * Insert and Replace both release the old occupant through Remove before the new one takes the
 * slot. Update and IsEnd walk the slots in depth order and pass over empty ones.
 */
#include "SwfDisplayList.h"

#include "SwfCharacter.h"

namespace {
// The key limit of the depth table: no depth reaches it.
constexpr unsigned int kNoDepth = 0xFFFFFFFFu;
}  // namespace

SwfDisplayList::SwfDisplayList() : characters_(kNoDepth, 1) {}

SwfDisplayList::~SwfDisplayList() { Clear(); }

bool SwfDisplayList::Insert(unsigned int depth, SwfCharacter* character) {
  // The limit depth is refused before the old occupant is touched, and the new character then
  // stays with the caller.
  if (depth == kNoDepth) return false;
  Remove(depth);
  return characters_.Insert(depth, character);
}

void SwfDisplayList::Remove(unsigned int depth) {
  SwfCharacter* old = characters_.Get(depth);
  if (old == nullptr) return;
  // The slot is emptied before the delete, so code run by the destructor no longer finds the dying
  // character here.
  characters_.Erase(depth);
  delete old;
}

bool SwfDisplayList::Replace(unsigned int depth, SwfCharacter* character) {
  if (depth == kNoDepth) return false;
  SwfCharacter* old = characters_.Get(depth);
  if (old != nullptr) {
    // Copy has to come before Remove, which deletes the character whose node it reads.
    old->Copy(character);
    Remove(depth);
  }
  return characters_.Insert(depth, character);
}

SwfCharacter* SwfDisplayList::GetCharacter(unsigned int depth) const { return characters_.Get(depth); }

bool SwfDisplayList::IsEnd() const {
  unsigned int size = characters_.Size();
  for (unsigned int depth = 0; depth < size; ++depth) {
    SwfCharacter* c = characters_[depth];
    if (c != nullptr && !c->IsEnd()) return false;
  }
  return true;
}

void SwfDisplayList::Clear() {
  unsigned int size = characters_.Size();
  for (unsigned int depth = 0; depth < size; ++depth) {
    SwfCharacter* c = characters_[depth];
    if (c == nullptr) continue;
    // Empty the slot first: releasing a character runs engine code.
    characters_.Erase(depth);
    delete c;
  }
  characters_.Clear();
}

void SwfDisplayList::Update(SwfProcessor* processor, unsigned int frames, bool root_ended) {
  // Characters count frames in 16 bits: more saturate instead of wrapping.
  unsigned short counter = frames > 0xFFFFu ? static_cast<unsigned short>(0xFFFFu) : static_cast<unsigned short>(frames);
  // The size is taken once: a character placed beyond it during this pass is not advanced until
  // the next one, while a slot emptied meanwhile is skipped by the fresh lookup.
  unsigned int size = characters_.Size();
  for (unsigned int depth = 0; depth < size; ++depth) {
    SwfCharacter* c = characters_.Get(depth);
    if (c != nullptr) c->Update(processor, counter, root_ended);
  }
}
