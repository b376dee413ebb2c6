#pragma once

#include <cstdint>

#include "SwfDisplayList.h"
#include "SwfTag.h"
#include "foundation/GeneralPool.h"

class SwfFillStyle;
class SwfFillStyle_Bitmap;
class SwfNode;
class SwfProcessor;
class SwfShapeRecord;
class SwfShapeRecord_CurvedEdge;
class SwfShapeRecord_StraightEdge;
class SwfShapeRecord_StyleChange;
class SwfTag_DefineShape;
class SwfTag_DefineSprite;

// A character placed in a display list: its definition tag and the node that
// shows it. The node belongs to the engine side; releasing the character takes
// the node out of the tree.
class SwfCharacter {
 public:
  enum Type {
    kImage = 0,
    kSprite = 1,
    kShape = 2,
  };

  SwfCharacter(Type type, SwfTag_Character const* tag, SwfNode* node) : type_(type), tag_(tag), node_(node) {}
  virtual ~SwfCharacter();
  SwfCharacter(const SwfCharacter&) = delete;
  SwfCharacter& operator=(const SwfCharacter&) = delete;

  // Advances by frames; root_ended is the root timeline's tags-done flag.
  virtual void Update(SwfProcessor* processor, unsigned short frames, bool root_ended) = 0;
  virtual bool IsEnd() const = 0;
  // Copies this node's placement matrix and colour terms into other's node.
  virtual void Copy(SwfCharacter* other);

  Type type() const { return type_; }
  SwfNode* node() const { return node_; }
  SwfTag_Character const* character_tag() const { return tag_; }
  // Counts this character among its processor's live characters until it is released.
  void CountIn(int* live_count) {
    live_count_ = live_count;
    ++*live_count_;
  }

 private:
  Type type_;
  SwfTag_Character const* tag_;
  SwfNode* node_;
  int* live_count_ = nullptr;
};

// A bitmap placed directly: no timeline, always ended.
class SwfCharacter_Image : public SwfCharacter {
 public:
  SwfCharacter_Image(SwfTag_Character const* tag, SwfNode* node) : SwfCharacter(kImage, tag, node) {}
  void Update(SwfProcessor*, unsigned short, bool) override {}
  bool IsEnd() const override { return true; }

  DECLARE_POOLED_NEW_DELETE(SwfCharacter_Image)
};

// A shape, shown as the one bitmap its fill style selects.
class SwfCharacter_Shape : public SwfCharacter {
 public:
  SwfCharacter_Shape(SwfTag_Character const* tag, SwfNode* node) : SwfCharacter(kShape, tag, node) {}
  void Update(SwfProcessor*, unsigned short, bool) override {}
  bool IsEnd() const override { return true; }

  // Picks the fills from the shape's records and attaches the bitmap node.
  void Fill(SwfProcessor* processor);
  void ProcessShapeRecord(SwfProcessor* processor, SwfShapeRecord* record);
  void ProcessShapeRecord_StyleChange(SwfProcessor* processor, SwfShapeRecord_StyleChange* record);
  void ProcessShapeRecord_StraightEdge(SwfProcessor* processor, SwfShapeRecord_StraightEdge* record);
  void ProcessShapeRecord_CurvedEdge(SwfProcessor* processor, SwfShapeRecord_CurvedEdge* record);
  // Draws fill 0 if set, else fill 1, when it is a bitmap fill.
  void FillBitmap(SwfProcessor* processor);
  void FillBitmap(SwfProcessor* processor, SwfFillStyle_Bitmap const* fill);

  // The selected fill styles, any kind; none when unset.
  SwfFillStyle const* fill0() const { return fill0_; }
  SwfFillStyle const* fill1() const { return fill1_; }

  DECLARE_POOLED_NEW_DELETE(SwfCharacter_Shape)

 private:
  SwfTag_DefineShape const* shape_tag() const;
  // Entry index - 1 of the shape's fill styles; none for 0 or out of range.
  SwfFillStyle const* FillStyleAt(unsigned int index) const;

  SwfFillStyle const* fill0_ = nullptr;
  SwfFillStyle const* fill1_ = nullptr;
};

// A sprite: its own timeline of nested tags and its own display list.
class SwfCharacter_Sprite : public SwfCharacter, public SwfDisplayListHolder {
 public:
  SwfCharacter_Sprite(SwfTag_Character const* tag, SwfNode* node) : SwfCharacter(kSprite, tag, node) {}

  // Loops on its own while the root plays; holds its last frame once the
  // root has run its last tag.
  void Update(SwfProcessor* processor, unsigned short frames, bool root_ended) override;
  bool IsEnd() const override;
  void Rewind();

  int32_t tag_index() const { return tag_index_; }

  DECLARE_POOLED_NEW_DELETE(SwfCharacter_Sprite)

 private:
  SwfTag_DefineSprite const* sprite_tag() const;
  int32_t TagCount() const;

  int32_t tag_index_ = -1;
};
