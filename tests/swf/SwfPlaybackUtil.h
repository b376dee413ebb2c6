#pragma once

// Movies for the playback tests: tag builders and a player over the recording
// fake engine side.

#include <memory>
#include <string>

#include "SwfCharacter.h"
#include "SwfProcessor.h"
#include "SwfTestUtil.h"
#include "support/swf/RecordingSwfPlayer.h"

namespace swftest {

inline Bytes LosslessTag(uint16_t id, uint16_t w = 2, uint16_t h = 2) {
  return Tag(kDefineBitsLossless2, DefineBitsLosslessBody(id, 5, w, h, Zlib(SamplePixels(w, h))));
}

// A shape of one clipped bitmap fill of the bitmap, matrix scale 20 (1 pixel
// per bitmap pixel).
inline Bytes BitmapShapeTag(uint16_t id, uint16_t bitmap_id) {
  return Tag(kDefineShape, BitmapRectShapeBody(kDefineShape, id, bitmap_id, 40, 20));
}

inline Matrix Translate(int32_t tx, int32_t ty) {
  Matrix m;
  m.translate_x = tx;
  m.translate_y = ty;
  return m;
}

// A new placement, with a matrix when tx or ty is given.
inline Bytes PlaceTag(uint16_t depth, int id, bool with_matrix = false, int32_t tx = 0, int32_t ty = 0) {
  PlaceObject p;
  p.depth = depth;
  p.character_id = id;
  p.has_matrix = with_matrix;
  p.matrix = Translate(tx, ty);
  return Tag(kPlaceObject2, PlaceObjectBody(p));
}

inline Bytes MoveTag(uint16_t depth, int32_t tx, int32_t ty) {
  PlaceObject p;
  p.depth = depth;
  p.move = true;
  p.has_matrix = true;
  p.matrix = Translate(tx, ty);
  return Tag(kPlaceObject2, PlaceObjectBody(p));
}

inline Bytes PlaceObjectTag(const PlaceObject& p) {
  return Tag(p.v3 ? kPlaceObject3 : kPlaceObject2, PlaceObjectBody(p));
}

inline Bytes RemoveTag(uint16_t depth) { return Tag(kRemoveObject2, RemoveObject2Body(depth)); }

inline Bytes SpriteTag(uint16_t id, uint16_t frames, const Bytes& nested) {
  return Tag(kDefineSprite, DefineSpriteBody(id, frames, Concat({nested, EndTag()})));
}

// A parsed movie and a recording processor over it; the processor goes first.
struct Player {
  std::unique_ptr<SwfData> data;
  std::unique_ptr<RecordingProcessor> p;

  explicit Player(const Bytes& tags, bool loop = false, RecordingOptions options = RecordingOptions()) {
    data = ParseFile(PlainFile(Header(), Concat({tags, EndTag()})));
    if (data) p.reset(new RecordingProcessor(data.get(), loop, std::move(options)));
  }
  // Another animation of the same data.
  std::unique_ptr<RecordingProcessor> Another(bool loop = false) {
    return std::unique_ptr<RecordingProcessor>(new RecordingProcessor(data.get(), loop));
  }
  std::string Step(unsigned short frames = 1) {
    p->Update(frames);
    return p->Dump();
  }
};

}  // namespace swftest
