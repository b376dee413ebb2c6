#pragma once

// Movies for the engine-side tests: bitmaps of one colour, bitmap-filled
// shapes, placements with colour transforms, and files under the resource root.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "SwfPlaybackUtil.h"
#include "assets/ImageWriter.h"

namespace swftest {

// w x h pixels of the SWF's A, R, G, B bytes, all alike.
inline Bytes ArgbPixels(int w, int h, uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
  Bytes px(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = a;
    px[i + 1] = r;
    px[i + 2] = g;
    px[i + 3] = b;
  }
  return px;
}

inline Bytes LosslessBitmapTag(uint16_t id, int w, int h, const Bytes& argb) {
  return Tag(kDefineBitsLossless2,
             DefineBitsLosslessBody(id, 5, static_cast<uint16_t>(w), static_cast<uint16_t>(h), Zlib(argb)));
}

// A baseline JPEG of one colour.
inline Bytes SolidJpeg(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  return zolt::assets::encodeJpeg(zolt::assets::solidPixels(w, h, {r, g, b, 255}), w, h, 95);
}

inline Bytes JpegBitmapTag(uint16_t id, const Bytes& jpeg) { return Tag(kDefineBits, DefineBitsBody(id, jpeg)); }

// alpha_plane: w x h bytes, compressed here.
inline Bytes Jpeg3BitmapTag(uint16_t id, const Bytes& jpeg, const Bytes& alpha_plane) {
  return Tag(kDefineBitsJpeg3, DefineBitsJpeg3Body(id, jpeg, alpha_plane.empty() ? Bytes() : Zlib(alpha_plane)));
}

// A shape filled with the bitmap at one pixel per bitmap pixel, w x h pixels.
inline Bytes ShapeOfBitmap(uint16_t id, uint16_t bitmap_id, int w, int h) {
  return Tag(kDefineShape, BitmapRectShapeBody(kDefineShape, id, bitmap_id, w * 20, h * 20));
}

// A new placement at (tx, ty) twips with an optional colour transform.
inline Bytes PlaceWith(uint16_t depth, uint16_t id, int32_t tx, int32_t ty, const Cxform* cx = nullptr) {
  PlaceObject p;
  p.depth = depth;
  p.character_id = id;
  p.has_matrix = true;
  p.matrix = Translate(tx, ty);
  if (cx != nullptr) {
    p.has_cxform = true;
    p.cxform = *cx;
  }
  return PlaceObjectTag(p);
}

inline Cxform AddTerms(int16_t r, int16_t g, int16_t b, int16_t a) {
  Cxform cx;
  cx.has_add = true;
  cx.add[0] = r;
  cx.add[1] = g;
  cx.add[2] = b;
  cx.add[3] = a;
  return cx;
}

inline Cxform Multipliers(int16_t r, int16_t g, int16_t b, int16_t a) {
  Cxform cx;
  cx.has_mult = true;
  cx.mult[0] = r;
  cx.mult[1] = g;
  cx.mult[2] = b;
  cx.mult[3] = a;
  return cx;
}

// A compressed file of a w x h stage: the tags, then End.
inline Bytes Movie(int w, int h, const Bytes& tags, uint16_t frames = 1) {
  Header header;
  header.frame = {0, w * 20, 0, h * 20, -1};
  header.frame_count = frames;
  return CompressedFile(header, Concat({tags, EndTag()}));
}

// N frames that show the same placement.
inline Bytes Frames(int n) {
  Bytes out;
  for (int i = 0; i < n; ++i) out = Concat({out, ShowFrameTag()});
  return out;
}

inline std::string AsString(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// "ani/<stem>_<test name>.swf": the data cache lives for the process, so each
// test keeps to its own paths.
inline std::string AniPath(const std::string& stem) {
  return "ani/" + stem + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".swf";
}

}  // namespace swftest
