/*
 * Declares the records for background colour, removal, placement and sprite definition, and a
 * parser for each tag code. A parser hands its code to the base class and returns a new record as
 * a plain SwfTag pointer. The record's own code then tells which concrete type it is.
 */
#pragma once

#include <cstdint>

#include "SwfFilters.h"
#include "SwfPrimitiveRecords.h"
#include "SwfTag.h"
#include "SwfTagParser.h"
#include "foundation/Containers.h"

class SwfTag_SetBackgroundColor : public SwfTag {
 public:
  SwfTag_SetBackgroundColor() : SwfTag(SwfTagType::SetBackgroundColor) {}
  SwfColor color;  // alpha 255
};

// A depth is enough to name what goes, since a display list holds one character per depth.
class SwfTag_RemoveObject2 : public SwfTag {
 public:
  SwfTag_RemoveObject2() : SwfTag(SwfTagType::RemoveObject2) {}
  uint16_t depth = 0;
};

// PlaceObject2 (code 26) and PlaceObject3 (code 70). Absent fields keep their
// construction values.
class SwfTag_PlaceObject : public SwfTag {
 public:
  // The code is passed in because one class stands for both versions, and it is what tells them
  // apart later.
  explicit SwfTag_PlaceObject(SwfTagType::T code) : SwfTag(code) {}

  BitValue<bool, 8> has_clip_actions;
  BitValue<bool, 8> has_clip_depth;
  BitValue<bool, 8> has_name;
  BitValue<bool, 8> has_ratio;
  BitValue<bool, 8> has_color_transform;
  BitValue<bool, 8> has_matrix;
  BitValue<bool, 8> has_character;
  // In SWF, move together with a character replaces the one at the depth; move alone changes the
  // placement of the one already there.
  BitValue<bool, 8> move;
  // From here to has_filter_list the flags are read for PlaceObject3 only.
  BitValue<unsigned char, 3> reserved;
  BitValue<bool, 8> has_image;
  BitValue<bool, 8> has_class_name;
  BitValue<bool, 8> has_cache_as_bitmap;
  BitValue<bool, 8> has_blend_mode;
  BitValue<bool, 8> has_filter_list;
  uint16_t depth = 0;
  SwfString class_name;
  uint16_t character_id = 0;
  SwfMatrix matrix;
  SwfColorTransformWithAlpha color_transform;
  // For a morph shape, the position between its start (0) and its end (65535).
  uint16_t ratio = 0;
  SwfString name;
  // In SWF, a character with a clip depth masks the depths above its own up to this one.
  uint16_t clip_depth = 0;
  SwfFilterList filter_list;
  uint8_t blend_mode = 0;
  uint8_t bitmap_cache = 0;
};

class SwfTag_DefineSprite : public SwfTag_Character {
 public:
  SwfTag_DefineSprite() : SwfTag_Character(SwfTagType::DefineSprite) {}
  ~SwfTag_DefineSprite() override;
  // Copying is barred because the destructor deletes the nested tags, and two copies would delete
  // them twice.
  SwfTag_DefineSprite(const SwfTag_DefineSprite&) = delete;
  SwfTag_DefineSprite& operator=(const SwfTag_DefineSprite&) = delete;

  // Stored as the file states it; parsing does not compare it with the nested tags.
  uint16_t frame_count = 0;
  bc::vector<SwfTag*> tags;  // nested tags in file order, without the End tag
};

class SwfTagParser_SetBackgroundColor : public SwfTagParser_Interface {
 public:
  SwfTagParser_SetBackgroundColor() : SwfTagParser_Interface(SwfTagType::SetBackgroundColor) {}
  SwfTag* Parse(SwfStream& stream, unsigned int length) override;
};

class SwfTagParser_RemoveObject2 : public SwfTagParser_Interface {
 public:
  SwfTagParser_RemoveObject2() : SwfTagParser_Interface(SwfTagType::RemoveObject2) {}
  SwfTag* Parse(SwfStream& stream, unsigned int length) override;
};

// Each parser is built with one tag code, so the two placement versions need a class each although
// they share the reading routine.
class SwfTagParser_PlaceObject2 : public SwfTagParser_Interface {
 public:
  SwfTagParser_PlaceObject2() : SwfTagParser_Interface(SwfTagType::PlaceObject2) {}
  SwfTag* Parse(SwfStream& stream, unsigned int length) override;
};

class SwfTagParser_PlaceObject3 : public SwfTagParser_Interface {
 public:
  SwfTagParser_PlaceObject3() : SwfTagParser_Interface(SwfTagType::PlaceObject3) {}
  SwfTag* Parse(SwfStream& stream, unsigned int length) override;
};

// Reads the nested tags up to the sprite's End tag or the end of its body;
// sprites nested deeper than SwfStream::kMaxSpriteDepth give no record.
class SwfTagParser_DefineSprite : public SwfTagParser_Interface {
 public:
  SwfTagParser_DefineSprite() : SwfTagParser_Interface(SwfTagType::DefineSprite) {}
  SwfTag* Parse(SwfStream& stream, unsigned int length) override;
};
