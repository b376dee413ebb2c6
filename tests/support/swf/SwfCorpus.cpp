/*
 * Composes SWF tag streams and small whole files from the tag writers. SampleDefinitions defines
 * the characters and places them at depths 1 and 2; SampleFrameTags then only moves what is at
 * those depths, so it has to follow such placements in the stream. BenchFrameTags puts new
 * definitions before the same frame tags at intervals, and CorpusFiles wraps the streams into
 * files.
 */
#include "support/swf/SwfCorpus.h"

#include "assets/SwfTagWriter.h"

namespace swftest {

Bytes SampleFrameTags(int frame) {
  PlaceObject move;
  move.move = true;
  move.depth = 1;
  move.has_matrix = true;
  // Positions are in twips, 20 to a pixel, and wrap: frame 7 gives (140, 70), and frame 107 gives
  // the same point again.
  move.matrix.translate_x = 20 * (frame % 100);
  move.matrix.translate_y = 10 * (frame % 50);
  move.has_cxform = true;
  move.cxform.has_mult = true;
  // 256 stands for a factor of 1, so alpha falls from 256 at frame 0 through 192 at frame 64 to 1
  // at frame 255, then starts over without reaching 0.
  move.cxform.mult[3] = static_cast<int16_t>(256 - frame % 256);
  PlaceObject spin;
  spin.move = true;
  spin.depth = 2;
  spin.has_matrix = true;
  spin.matrix.has_rotate = true;
  spin.matrix.rotate_skew0 = frame * 655;
  spin.matrix.rotate_skew1 = -frame * 655;
  // The label is "f", the last digit of the frame number and a closing zero byte, so frames 3 and
  // 13 are both "f3".
  return Concat({Tag(kPlaceObject2, PlaceObjectBody(move)), Tag(kPlaceObject2, PlaceObjectBody(spin)),
                 Tag(kFrameLabel, {'f', static_cast<uint8_t>('0' + frame % 10), 0}), ShowFrameTag()});
}

namespace {

// Definitions of a small animation: every supported definition tag once.
Bytes SampleDefinitions() {
  PlaceObject place_shape;
  place_shape.depth = 1;
  place_shape.character_id = 3;
  place_shape.has_matrix = true;
  PlaceObject place_sprite;
  place_sprite.v3 = true;
  place_sprite.depth = 2;
  place_sprite.character_id = 5;
  place_sprite.has_filters = true;
  FilterDesc blur;
  blur.id = 1;
  FilterDesc glow;
  glow.id = 2;
  place_sprite.filters = {blur, glow};
  place_sprite.blend_mode = 1;

  PlaceObject inner;
  inner.depth = 1;
  inner.character_id = 4;
  // The sprite has its own depths, so depth 1 here does not touch the main timeline. The two
  // ShowFrame tags, one with the shape and one after its removal, must match the frame count of 2
  // passed to DefineSpriteBody.
  Bytes sprite_tags = Concat({Tag(kPlaceObject2, PlaceObjectBody(inner)), ShowFrameTag(),
                              Tag(kRemoveObject2, RemoveObject2Body(1)), ShowFrameTag(), EndTag()});
  MorphFill solid;
  MorphLine line;
  // Order matters: bitmaps 1 and 2 come before shapes 3 and 4 that use them, and shape 4 before
  // sprite 5 that places it.
  return Concat({
      Tag(kFileAttributes, {0x08, 0, 0, 0}),
      Tag(kSetBackgroundColor, SetBackgroundColorBody({0xFF, 0x80, 0x00, 0xFF})),
      Tag(kDefineBitsLossless2, DefineBitsLosslessBody(1, 5, 4, 4, Zlib(SamplePixels(4, 4)))),
      Tag(kJpegTables, Bytes(8, 0)),
      Tag(kDefineBitsJpeg3, DefineBitsJpeg3Body(2, MakeJpeg(8, 8), Zlib(Bytes(64, 0x80)))),
      Tag(kDefineShape2, BitmapRectShapeBody(kDefineShape2, 3, 1, 80, 80)),
      Tag(kDefineShape, BitmapRectShapeBody(kDefineShape, 4, 2, 160, 160)),
      Tag(kDefineSprite, DefineSpriteBody(5, 2, sprite_tags)),
      Tag(kDefineMorphShape, DefineMorphShapeBody(6, {0, 20, 0, 20, -1}, {0, 40, 0, 40, -1}, {solid}, {line},
                                                  RectangleEdges(20, 20), RectangleEdges(40, 40))),
      Tag(kPlaceObject2, PlaceObjectBody(place_shape)),
      Tag(kPlaceObject3, PlaceObjectBody(place_sprite)),
  });
}

}  // namespace

Bytes BenchFrameTags(int frame, std::mt19937& rng, bool lossless) {
  Bytes tags;
  if (frame % 8 == 0) {
    // Frame 8 defines bitmap 108 and shape 109, frame 16 defines 116 and 117, so pairs do not
    // collide with each other or with the sample ids 1 to 6.
    const uint16_t id = static_cast<uint16_t>(100 + frame);
    Bytes bitmap;
    if (lossless) {
      Bytes pixels(32 * 32 * 4);
      // The bytes come from the caller's generator, so the same seed and the same sequence of
      // calls give the same stream.
      for (uint8_t& b : pixels) b = static_cast<uint8_t>(rng() & 0x3F);
      bitmap = Tag(kDefineBitsLossless2, DefineBitsLosslessBody(id, 5, 32, 32, Zlib(pixels)));
    } else {
      Bytes alpha(32 * 32);
      for (uint8_t& b : alpha) b = static_cast<uint8_t>(rng() & 0x03);
      bitmap = Tag(kDefineBitsJpeg3, DefineBitsJpeg3Body(id, MakeJpeg(32, 32, rng()), Zlib(alpha)));
    }
    tags = Concat({bitmap, Tag(kDefineShape2, BitmapRectShapeBody(kDefineShape2, static_cast<uint16_t>(id + 1), id,
                                                                  640, 640))});
  }
  return Concat({tags, SampleFrameTags(frame)});
}

std::vector<CorpusFile> CorpusFiles() {
  Header h;
  Bytes tags = Concat({SampleDefinitions(), SampleFrameTags(0), SampleFrameTags(1), EndTag()});
  std::vector<CorpusFile> files;
  files.push_back({"plain.swf", PlainFile(h, tags)});
  files.push_back({"compressed.swf", CompressedFile(h, tags)});
  // Has neither definitions nor an End tag, so the parser meets the end of the data instead.
  files.push_back({"no_end.swf", PlainFile(h, Concat({ShowFrameTag(), ShowFrameTag()}))});
  return files;
}

}  // namespace swftest
