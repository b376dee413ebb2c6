/*
 * Turns the bodies of the display-list tags into records. Each parser allocates its record,
 * reports the size to the stream and reads the fields in file order. Both placement versions go
 * through one shared routine. The sprite parser calls the parser registry for its nested tags, so
 * nested sprites come back to it recursively.
 */
#include "SwfDisplayListTags.h"

#include "foundation/Ownership.h"
#include "foundation/Singleton.h"

// The sprite owns its nested tags; sprites among them release their own in the same way.
SwfTag_DefineSprite::~SwfTag_DefineSprite() { ClearContainer(tags); }

SwfTag* SwfTagParser_SetBackgroundColor::Parse(SwfStream& stream, unsigned int) {
  SwfTag_SetBackgroundColor* tag = new SwfTag_SetBackgroundColor();
  stream.TakeRecordBytes(sizeof *tag);
  stream >> tag->color.red >> tag->color.green >> tag->color.blue;
  return tag;
}

SwfTag* SwfTagParser_RemoveObject2::Parse(SwfStream& stream, unsigned int) {
  SwfTag_RemoveObject2* tag = new SwfTag_RemoveObject2();
  stream.TakeRecordBytes(sizeof *tag);
  stream >> tag->depth;
  return tag;
}

namespace {

// Clip actions are not read, whatever their flag says: the tag ends at its
// body end all the same.
SwfTag* ParsePlaceObject(SwfStream& stream, SwfTagType::T code) {
  const bool v3 = code == SwfTagType::PlaceObject3;
  SwfTag_PlaceObject* tag = new SwfTag_PlaceObject(code);
  stream.TakeRecordBytes(sizeof *tag);
  stream.ClearReadBitData();
  stream >> tag->has_clip_actions >> tag->has_clip_depth >> tag->has_name >> tag->has_ratio >>
      tag->has_color_transform >> tag->has_matrix >> tag->has_character >> tag->move;
  if (v3) {
    stream >> tag->reserved >> tag->has_image >> tag->has_class_name >> tag->has_cache_as_bitmap >>
        tag->has_blend_mode >> tag->has_filter_list;
  }
  stream >> tag->depth;
  // The string precedes the character id. Without has_class_name it is read only when has_image
  // and has_character are both set, so an image flag alone brings no string.
  if (v3 && (tag->has_class_name || (tag->has_image && tag->has_character))) stream >> tag->class_name;
  if (tag->has_character) stream >> tag->character_id;
  if (tag->has_matrix) stream >> tag->matrix;
  if (tag->has_color_transform) stream >> tag->color_transform;
  if (tag->has_ratio) stream >> tag->ratio;
  if (tag->has_name) stream >> tag->name;
  if (tag->has_clip_depth) stream >> tag->clip_depth;
  if (v3) {
    // The data order is the reverse of the flag order: the flags name cache, blend mode and
    // filters, the data bring filters, blend mode and cache.
    if (tag->has_filter_list) stream >> tag->filter_list;
    if (tag->has_blend_mode) stream >> tag->blend_mode;
    if (tag->has_cache_as_bitmap) stream >> tag->bitmap_cache;
  }
  return tag;
}

}  // namespace

SwfTag* SwfTagParser_PlaceObject2::Parse(SwfStream& stream, unsigned int) {
  return ParsePlaceObject(stream, SwfTagType::PlaceObject2);
}

SwfTag* SwfTagParser_PlaceObject3::Parse(SwfStream& stream, unsigned int) {
  return ParsePlaceObject(stream, SwfTagType::PlaceObject3);
}

SwfTag* SwfTagParser_DefineSprite::Parse(SwfStream& stream, unsigned int) {
  // Tested before the allocation, so a refused sprite leaves nothing to free.
  if (stream.GetSpriteDepth() >= SwfStream::kMaxSpriteDepth) return nullptr;
  SwfTag_DefineSprite* sprite = new SwfTag_DefineSprite();
  stream.TakeRecordBytes(sizeof *sprite);
  stream >> sprite->character_id >> sprite->frame_count;
  // The stream is limited to the sprite's body, so the loop ends at its end.
  const SwfTagParser* registry = CSingleton<SwfTagParser>::Get();
  // Must stay paired with LeaveSprite, as the sprite depth bounds the recursion; the End tag and
  // the end of the body both lead there.
  stream.EnterSprite();
  while (!stream.IsEob() && !stream.IsOverrun()) {
    SwfTag* tag = registry->Parse(stream);
    // Null means no record for this tag, not the end of the sprite; the loop condition decides
    // whether to go on.
    if (tag == nullptr) continue;
    if (tag->code == SwfTagType::End) {
      // The End tag never enters the sprite's list, so nobody else would delete it.
      SafeDelete(tag);
      break;
    }
    sprite->tags.push_back(tag);
  }
  stream.LeaveSprite();
  return sprite;
}
