/*
 * Brings placed characters to life through their nodes. A shape walks its records to find the fill
 * styles in force at the end, then hangs one image node with the bitmap under its own node. A
 * sprite keeps its own tag position and display list; each Update runs control tags until one
 * stops the step, then updates the list. Both work on definition tags that they only read.
 */
#include "SwfCharacter.h"

#include <limits>

#include "SwfDisplayListTags.h"
#include "SwfNode.h"
#include "SwfProcessor.h"
#include "SwfShape.h"

// The node has to be alive still, as Clear takes it out of its parent; owners therefore drop
// characters before nodes.
SwfCharacter::~SwfCharacter() {
  if (node_ != nullptr) node_->Clear();
  if (live_count_ != nullptr) --*live_count_;
}

void SwfCharacter::Copy(SwfCharacter* other) {
  if (other != nullptr && node_ != nullptr && other->node_ != nullptr) node_->Copy(other->node_);
}

// ---- shape ------------------------------------------------------------

SwfTag_DefineShape const* SwfCharacter_Shape::shape_tag() const {
  return static_cast<SwfTag_DefineShape const*>(character_tag());
}

// Indices count from 1 and 0 means no fill, so index 1 gives styles[0]. An index past the array
// also gives null.
SwfFillStyle const* SwfCharacter_Shape::FillStyleAt(unsigned int index) const {
  auto const& styles = shape_tag()->shape.fill_styles;
  if (index == 0 || index > styles.size()) return nullptr;
  return styles[index - 1];
}

// The records only update fill0_ and fill1_, so the last style change of each kind decides what
// FillBitmap sees.
void SwfCharacter_Shape::Fill(SwfProcessor* processor) {
  for (SwfShapeRecord* record : shape_tag()->shape.shape_records) ProcessShapeRecord(processor, record);
  FillBitmap(processor);
}

void SwfCharacter_Shape::ProcessShapeRecord(SwfProcessor* processor, SwfShapeRecord* record) {
  if (record == nullptr) return;
  switch (record->type) {
    case SwfShapeRecordType::StyleChange:
      ProcessShapeRecord_StyleChange(processor, static_cast<SwfShapeRecord_StyleChange*>(record));
      break;
    case SwfShapeRecordType::StraightEdge:
      ProcessShapeRecord_StraightEdge(processor, static_cast<SwfShapeRecord_StraightEdge*>(record));
      break;
    case SwfShapeRecordType::CurvedEdge:
      ProcessShapeRecord_CurvedEdge(processor, static_cast<SwfShapeRecord_CurvedEdge*>(record));
      break;
    default:
      break;
  }
}

void SwfCharacter_Shape::ProcessShapeRecord_StyleChange(SwfProcessor*, SwfShapeRecord_StyleChange* record) {
  // Indices refer to the shape's own fill-style array, also after new styles.
  if (record->state_fill_style0) fill0_ = FillStyleAt(record->fill_style0);
  // A record without the state flag leaves the earlier fill in force, while a flagged index 0
  // clears it.
  if (record->state_fill_style1) fill1_ = FillStyleAt(record->fill_style1);
}

// Edges are read but not drawn.
void SwfCharacter_Shape::ProcessShapeRecord_StraightEdge(SwfProcessor*, SwfShapeRecord_StraightEdge*) {}
void SwfCharacter_Shape::ProcessShapeRecord_CurvedEdge(SwfProcessor*, SwfShapeRecord_CurvedEdge*) {}

void SwfCharacter_Shape::FillBitmap(SwfProcessor* processor) {
  // fill0_ wins whenever it is set: if it is not a bitmap, nothing is drawn, even when fill1_ is
  // one.
  SwfFillStyle const* fill = fill0_ != nullptr ? fill0_ : fill1_;
  if (fill == nullptr || !SwfFillStyle::IsBitmap(fill->type)) return;
  FillBitmap(processor, static_cast<SwfFillStyle_Bitmap const*>(fill));
}

void SwfCharacter_Shape::FillBitmap(SwfProcessor* processor, SwfFillStyle_Bitmap const* fill) {
  SwfImage* image = processor->GetSwfImage(fill->bitmap_id);
  SwfNode* image_node = processor->CreateSwfNode(nullptr);
  if (image_node == nullptr || node() == nullptr) return;
  // Without an image the node is still attached, but its draw returns at once.
  image_node->AddImage(image);

  // The fill matrix maps bitmap pixels into twips: every term goes to pixels.
  SwfMatrix const& m = fill->bitmap_matrix;
  TransformData t;
  // A pixel is 20 twips, so a stored scale of 20.0 becomes 1.0 and draws the bitmap at its own
  // size. Terms the matrix lacks keep the defaults of TransformData.
  if (m.has_scale) {
    t.scale_x = m.scale_x.ToFloat() / 20.0f;
    t.scale_y = m.scale_y.ToFloat() / 20.0f;
  }
  if (m.has_rotate) {
    t.rotate_skew0 = m.rotate_skew0.ToFloat() / 20.0f;
    t.rotate_skew1 = m.rotate_skew1.ToFloat() / 20.0f;
  }
  // Read as signed, so an offset of -200 twips gives -10 pixels.
  t.translate_x = static_cast<float>(static_cast<int>(m.translate_x)) / 20.0f;
  t.translate_y = static_cast<float>(static_cast<int>(m.translate_y)) / 20.0f;
  image_node->Transform(t);
  node()->AddSwfNode(0, image_node);
}

// ---- sprite -----------------------------------------------------------

SwfTag_DefineSprite const* SwfCharacter_Sprite::sprite_tag() const {
  return static_cast<SwfTag_DefineSprite const*>(character_tag());
}

// Capped to the range of int32_t, so that it compares directly with tag_index_, which is -1 after
// a rewind.
int32_t SwfCharacter_Sprite::TagCount() const {
  size_t n = sprite_tag()->tags.size();
  size_t max = static_cast<size_t>(std::numeric_limits<int32_t>::max());
  return static_cast<int32_t>(n < max ? n : max);
}

// Running out of tags is not enough: the display list must have ended too, so nested content can
// finish before the sprite loops.
bool SwfCharacter_Sprite::IsEnd() const { return tag_index_ >= TagCount() && IsDisplayListEnd(); }

void SwfCharacter_Sprite::Rewind() {
  ClearDisplayList();
  // Update increments before it reads, so -1 makes tag 0 the next one.
  tag_index_ = -1;
}

void SwfCharacter_Sprite::Update(SwfProcessor* processor, unsigned short frames, bool root_ended) {
  // Once the root has ended, the sprite no longer starts over.
  if (!root_ended && IsEnd()) Rewind();

  auto const& tags = sprite_tag()->tags;
  int32_t count = TagCount();
  // The tags work with this copy, and the display list below still gets the full frame count.
  unsigned short counter = frames;
  // The index stops at the end of the list: a sprite holding its last frame
  // for ever must not run its counter round.
  while (tag_index_ < count) {
    ++tag_index_;
    if (tag_index_ >= count) break;
    // The index stays on the tag that stopped the step, so the next Update goes on with the one
    // after it.
    if (processor->ProcessControlTag(tags[tag_index_], counter, node(), this)) break;
  }

  // Runs even when no tags are left, so the placed characters keep being updated.
  UpdateDisplayList(processor, frames, root_ended);
}
