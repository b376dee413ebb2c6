#pragma once

#include "SwfPrimitiveRecords.h"

class SwfCharacter;
class SwfDisplayListHolder;
class SwfNode;
class SwfProcessor;
class SwfTag_PlaceObject;

// Sprites nest at most this deep; a deeper sprite is not placed, so a sprite
// that places itself or an ancestor cannot recurse without end.
constexpr int kSwfMaxSpriteNesting = 32;

// Runs one PlaceObject2 or PlaceObject3 tag on a display list; lives only
// while its tag runs.
class SwfProcessorPlaceObject {
 public:
  SwfProcessorPlaceObject(SwfProcessor* processor, SwfTag_PlaceObject const* tag, SwfNode* parent,
                          SwfDisplayListHolder* list)
      : processor_(processor), tag_(tag), parent_(parent), list_(list) {}
  virtual ~SwfProcessorPlaceObject() {}

  void PlaceObject();
  // Each gives the character to modify, or none.
  SwfCharacter* PlaceObject_New();
  SwfCharacter* PlaceObject_ModifyAtDepth();
  SwfCharacter* PlaceObject_Replace();
  // Applies the tag's matrix, then its colour transform; nothing else.
  void PlaceObject_Modify(SwfCharacter* character);

  static void ApplyMatrixToNode(SwfMatrix const& matrix, SwfNode* node);
  static void ApplyColorTransform(SwfColorTransformWithAlpha const& cx, SwfNode* node);

 private:
  // A new character for the tag's id, or none (see kSwfMaxSpriteNesting).
  SwfCharacter* BuildCharacter();

  SwfProcessor* processor_;
  SwfTag_PlaceObject const* tag_;
  SwfNode* parent_;
  SwfDisplayListHolder* list_;
};
