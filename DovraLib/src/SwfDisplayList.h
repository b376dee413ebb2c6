#pragma once

#include "foundation/MapVector.h"

class SwfCharacter;
class SwfProcessor;

// Placed characters of one timeline by depth. Owns its characters: they are
// deleted on removal, replacement, clearing and with the list.
class SwfDisplayList {
 public:
  SwfDisplayList();
  ~SwfDisplayList();
  SwfDisplayList(const SwfDisplayList&) = delete;
  SwfDisplayList& operator=(const SwfDisplayList&) = delete;

  // Stores the character at the depth. A character already there is released
  // first, as Remove releases it, so that it is never lost.
  bool Insert(unsigned int depth, SwfCharacter* character);
  // Releases the character at the depth; an empty depth is left alone.
  void Remove(unsigned int depth);
  // The old character at the depth hands its node's placement and colour to
  // the new one's node and is released; then the new one takes the depth.
  bool Replace(unsigned int depth, SwfCharacter* character);
  // None for an empty depth or one beyond the end.
  SwfCharacter* GetCharacter(unsigned int depth) const;
  // Every character present has ended; an empty list has ended.
  bool IsEnd() const;
  void Clear();
  // Advances every character present, in ascending depth order.
  void Update(SwfProcessor* processor, unsigned int frames, bool root_ended);

 private:
  CMapVector<SwfCharacter*> characters_;
};

// Owner of one display list; the root timeline and every sprite have one.
class SwfDisplayListHolder {
 public:
  SwfDisplayListHolder() {}
  virtual ~SwfDisplayListHolder() {}

  bool InsertToDisplayList(unsigned int depth, SwfCharacter* character) {
    return display_list_.Insert(depth, character);
  }
  void RemoveFromDisplayList(unsigned int depth) { display_list_.Remove(depth); }
  SwfCharacter* GetCharacterFromDisplayList(unsigned int depth) const { return display_list_.GetCharacter(depth); }
  bool ReplaceInDisplayList(unsigned int depth, SwfCharacter* character) {
    return display_list_.Replace(depth, character);
  }
  void UpdateDisplayList(SwfProcessor* processor, unsigned int frames, bool root_ended) {
    display_list_.Update(processor, frames, root_ended);
  }
  void ClearDisplayList() { display_list_.Clear(); }
  bool IsDisplayListEnd() const { return display_list_.IsEnd(); }

  // How many sprites deep this list sits: 0 for the root timeline.
  int GetNestingDepth() const { return nesting_depth_; }
  void SetNestingDepth(int depth) { nesting_depth_ = depth; }

 private:
  SwfDisplayList display_list_;
  int nesting_depth_ = 0;
};
