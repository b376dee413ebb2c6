#pragma once

#include <cstdint>

#include "SwfTagType.h"

// A read tag header: body length and tag code.
struct SwfTagHeader {
  unsigned int length = 0;
  SwfTagType::T code = SwfTagType::End;
};

// Base of every tag record.
class SwfTag {
 public:
  explicit SwfTag(SwfTagType::T code) : code(code) {}
  virtual ~SwfTag() {}

  SwfTagType::T code;
};

// Base of the definition tags that playback can place or draw.
class SwfTag_Character : public SwfTag {
 public:
  explicit SwfTag_Character(SwfTagType::T code) : SwfTag(code) {}

  uint16_t character_id = 0;
};

class SwfTag_End : public SwfTag {
 public:
  SwfTag_End() : SwfTag(SwfTagType::End) {}
};

class SwfTag_ShowFrame : public SwfTag {
 public:
  SwfTag_ShowFrame() : SwfTag(SwfTagType::ShowFrame) {}
};

inline SwfTagType::T GetTagType(SwfTag_Character const* tag) { return tag->code; }
