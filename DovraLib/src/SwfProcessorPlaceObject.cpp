/*
 * Carries out one place tag: it puts a new character at a depth, changes the one already there, or
 * replaces it, then applies the tag's matrix and colours. The display list holds the character and
 * the parent node receives that character's node under the same depth, which keeps the two in
 * step. A failed step yields a null character, and the tag then has no further effect.
 */
#include "SwfProcessorPlaceObject.h"

#include <cstdint>

#include "SwfCharacter.h"
#include "SwfDisplayListTags.h"
#include "SwfNode.h"
#include "SwfProcessor.h"

void SwfProcessorPlaceObject::PlaceObject() {
  SwfCharacter* character = nullptr;
  bool has_character = tag_->has_character;
  bool move = tag_->move;
  // The two flags choose the action: character only is new, move only is modify, both is replace.
  // With neither set, character stays null and nothing happens.
  if (has_character && !move) {
    character = PlaceObject_New();
  } else if (!has_character && move) {
    character = PlaceObject_ModifyAtDepth();
  } else if (has_character && move) {
    character = PlaceObject_Replace();
  }
  if (character != nullptr) PlaceObject_Modify(character);
}

SwfCharacter* SwfProcessorPlaceObject::BuildCharacter() {
  SwfTag_Character const* definition = processor_->GetCharacterTag(tag_->character_id);
  if (definition == nullptr) return nullptr;
  bool sprite = definition->code == SwfTagType::DefineSprite;
  // Checked on the definition before anything is built, so a sprite that contains itself stops at
  // the limit instead of recursing without end.
  if (sprite && list_->GetNestingDepth() >= kSwfMaxSpriteNesting) return nullptr;

  SwfCharacter* character = processor_->BuildSwfCharacter(tag_->character_id);
  if (character != nullptr && character->type() == SwfCharacter::kSprite) {
    // A sprite's own list lies one level below the list it is placed on: placed at nesting 3, it
    // gets 4.
    static_cast<SwfCharacter_Sprite*>(character)->SetNestingDepth(list_->GetNestingDepth() + 1);
  }
  return character;
}

SwfCharacter* SwfProcessorPlaceObject::PlaceObject_New() {
  SwfCharacter* character = BuildCharacter();
  if (character == nullptr) return nullptr;
  // A character already at the depth is released first (its node leaves the tree).
  if (!list_->InsertToDisplayList(tag_->depth, character)) {
    // A refused character was not taken over by the list, so it is deleted here.
    delete character;
    return nullptr;
  }
  // The node is added only after the list has released the previous character, whose node leaves
  // the tree at that point.
  parent_->AddSwfNode(tag_->depth, character->node());
  return character;
}

SwfCharacter* SwfProcessorPlaceObject::PlaceObject_ModifyAtDepth() {
  return list_->GetCharacterFromDisplayList(tag_->depth);
}

SwfCharacter* SwfProcessorPlaceObject::PlaceObject_Replace() {
  SwfCharacter* character = BuildCharacter();
  // When no replacement can be built the list has not been touched, so the old character stays in
  // place.
  if (character == nullptr) return nullptr;
  if (!list_->ReplaceInDisplayList(tag_->depth, character)) {
    delete character;
    return nullptr;
  }
  parent_->AddSwfNode(tag_->depth, character->node());
  return character;
}

void SwfProcessorPlaceObject::PlaceObject_Modify(SwfCharacter* character) {
  SwfNode* node = character->node();
  if (node == nullptr) return;
  // Absent parts are skipped, so a move tag that carries only colours leaves the node's matrix
  // alone.
  if (tag_->has_matrix) ApplyMatrixToNode(tag_->matrix, node);
  if (tag_->has_color_transform) ApplyColorTransform(tag_->color_transform, node);
}

void SwfProcessorPlaceObject::ApplyMatrixToNode(SwfMatrix const& matrix, SwfNode* node) {
  // Starts as the identity, and the whole matrix is handed over: a tag with translation only sends
  // scale 1 and skew 0.
  TransformData t;
  if (matrix.has_scale) {
    t.scale_x = matrix.scale_x.ToFloat();
    t.scale_y = matrix.scale_y.ToFloat();
  }
  if (matrix.has_rotate) {
    t.rotate_skew0 = matrix.rotate_skew0.ToFloat();
    t.rotate_skew1 = matrix.rotate_skew1.ToFloat();
  }
  // Twips to pixels, keeping the fraction: 250 becomes 12.5.
  t.translate_x = static_cast<float>(static_cast<int>(matrix.translate_x)) / 20.0f;
  t.translate_y = static_cast<float>(static_cast<int>(matrix.translate_y)) / 20.0f;
  node->Transform(t);
}

void SwfProcessorPlaceObject::ApplyColorTransform(SwfColorTransformWithAlpha const& cx, SwfNode* node) {
  if (cx.has_mult_terms) {
    // The terms are fixed point with 8 fraction bits: 128 becomes 0.5 and 256 becomes 1.0.
    SwfColorMultParam mult(static_cast<float>(static_cast<short>(cx.red_mult_term)) / 256.0f,
                           static_cast<float>(static_cast<short>(cx.green_mult_term)) / 256.0f,
                           static_cast<float>(static_cast<short>(cx.blue_mult_term)) / 256.0f,
                           static_cast<float>(static_cast<short>(cx.alpha_mult_term)) / 256.0f);
    node->MultiplyColor(mult);
  }
  if (cx.has_add_terms) {
    // The low 8 bits of each term, taken as unsigned.
    SwfColorAddParam add(static_cast<uint8_t>(static_cast<short>(cx.red_add_term)),
                         static_cast<uint8_t>(static_cast<short>(cx.green_add_term)),
                         static_cast<uint8_t>(static_cast<short>(cx.blue_add_term)),
                         static_cast<uint8_t>(static_cast<short>(cx.alpha_add_term)));
    node->AddColor(add);
  }
}
