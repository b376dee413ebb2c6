/*
 * Feeds tag bodies to the parser and checks placements, removals, background colours, sprites and
 * filter lists field by field. Bodies spelled out as raw bytes pin down the format itself, while
 * those made by the writer show that writer and parser agree. Single tags go through ParseOneTag,
 * whose trailing ShowFrame reveals a body that was not skipped to its end. Tests of sprite limits
 * parse whole sequences to see on which level a tag lands. Most filter tests read a bare stream,
 * because a filter list carries no byte length and has to be consumed exactly.
 */
#include <gtest/gtest.h>

#include "SwfDisplayListTags.h"
#include "SwfTestUtil.h"

using namespace swftest;

namespace {

// Starts reading directly at the first byte, with no tag header. Callers keep the bytes in a named
// variable while they read, since the stream is given only a pointer and a size.
SwfStream StreamOf(const Bytes& b) { return SwfStream(b.data(), static_cast<unsigned int>(b.size())); }

}  // namespace

TEST(SwfDisplayListTest, PlaceObject2ByteExamples) {
  {
    // Flags 0x06 are matrix (0x04) and character (0x02), then depth 1 and id 3, two bytes each
    // with the low byte first. The last byte is an identity matrix: no scale, no rotation and a
    // translation of zero bits, padded to a full byte.
    const Bytes body = {0x06, 0x01, 0x00, 0x03, 0x00, 0x00};
    // The depth is left at its default, which the expected bytes show to be 1.
    PlaceObject p;
    p.character_id = 3;
    p.has_matrix = true;
    EXPECT_EQ(body, PlaceObjectBody(p));
    OneTag r = ParseOneTag(kPlaceObject2, body);
    ASSERT_TRUE(r.marker_found);
    ASSERT_NE(nullptr, r.tag);
    auto* po = As<SwfTag_PlaceObject>(r.tag);
    EXPECT_EQ(SwfTagType::PlaceObject2, po->code);
    EXPECT_TRUE(po->has_matrix);
    EXPECT_TRUE(po->has_character);
    EXPECT_FALSE(po->move);
    EXPECT_EQ(1, po->depth);
    EXPECT_EQ(3, po->character_id);
    EXPECT_FALSE(po->matrix.has_scale);
    EXPECT_EQ(0, po->matrix.translate_x);
  }
  {
    // Flag 0x01 alone is a move: only the depth follows. With no character given, the writer must
    // leave out the id and its flag, not write an id of 0.
    const Bytes body = {0x01, 0x02, 0x00};
    PlaceObject p;
    p.move = true;
    p.depth = 2;
    EXPECT_EQ(body, PlaceObjectBody(p));
    OneTag r = ParseOneTag(kPlaceObject2, body);
    ASSERT_NE(nullptr, r.tag);
    auto* po = As<SwfTag_PlaceObject>(r.tag);
    EXPECT_TRUE(po->move);
    EXPECT_EQ(2, po->depth);
    EXPECT_FALSE(po->has_character);
    EXPECT_FALSE(po->has_matrix);
  }
}

TEST(SwfDisplayListTest, PlaceObjectEachFlagAloneReadsItsOwnField) {
  // One optional field at a time, as raw bytes: a flag read from the wrong bit
  // or a field read in the wrong order shows in the record.
  struct Case {
    const char* what;
    uint16_t code;
    Bytes body;
    // Bit 0x80 belongs to the first entry of the flags array below and 0x01 to the last. Example:
    // 0x12 is ratio (0x10) and character (0x02).
    uint8_t flags;  // the eight PlaceObject2 flags, clip actions first
    uint16_t character_id, ratio, clip_depth;
    const char* name;
    // Nonzero only in the colour transform row. There 0xA0 opens with add = 1, multiply = 0 and a
    // width of 8 in four bits. Its last two bits, 00, and the first six of 0x40, 010000, form the
    // red term 0x10.
    int16_t red_add;
    uint8_t blend_mode, bitmap_cache;
    size_t filters;
  } cases[] = {
      {"clip actions (not read)", kPlaceObject2, {0x80, 0x01, 0x00, 0xAA, 0xBB}, 0x80, 0, 0, 0, "", 0, 0, 0, 0},
      {"clip depth", kPlaceObject2, {0x40, 0x01, 0x00, 0x05, 0x00}, 0x40, 0, 0, 5, "", 0, 0, 0, 0},
      {"name", kPlaceObject2, {0x20, 0x01, 0x00, 'n', 'm', 0x00}, 0x20, 0, 0, 0, "nm", 0, 0, 0, 0},
      {"ratio", kPlaceObject2, {0x10, 0x01, 0x00, 0x09, 0x00}, 0x10, 0, 9, 0, "", 0, 0, 0, 0},
      // CXFORMWITHALPHA with add terms only, 8 bits each: 0x10 0x20 0x30 0x7F.
      {"colour transform", kPlaceObject2, {0x08, 0x01, 0x00, 0xA0, 0x40, 0x80, 0xC1, 0xFC}, 0x08, 0, 0, 0, "",
       0x10, 0, 0, 0},
      {"matrix", kPlaceObject2, {0x04, 0x01, 0x00, 0x00}, 0x04, 0, 0, 0, "", 0, 0, 0, 0},
      {"character", kPlaceObject2, {0x02, 0x01, 0x00, 0x03, 0x00}, 0x02, 3, 0, 0, "", 0, 0, 0, 0},
      {"cache as bitmap", kPlaceObject3, {0x00, 0x04, 0x01, 0x00, 0x01}, 0x00, 0, 0, 0, "", 0, 0, 1, 0},
      {"blend mode", kPlaceObject3, {0x00, 0x02, 0x01, 0x00, 0x0C}, 0x00, 0, 0, 0, "", 0, 0x0C, 0, 0},
      {"filter list", kPlaceObject3, {0x00, 0x01, 0x01, 0x00, 0x01, 0x09}, 0x00, 0, 0, 0, "", 0, 0, 0, 1},
      {"PlaceObject3 with PlaceObject2 fields", kPlaceObject3, {0x12, 0x00, 0x01, 0x00, 0x03, 0x00, 0x09, 0x00},
       0x12, 3, 9, 0, "", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OneTag r = ParseOneTag(c.code, c.body);
    ASSERT_TRUE(r.marker_found);
    ASSERT_NE(nullptr, r.tag);
    auto* po = As<SwfTag_PlaceObject>(r.tag);
    const bool flags[8] = {po->has_clip_actions, po->has_clip_depth, po->has_name,  po->has_ratio,
                           po->has_color_transform, po->has_matrix, po->has_character, po->move};
    for (int bit = 0; bit < 8; ++bit) EXPECT_EQ((c.flags & (0x80 >> bit)) != 0, flags[bit]) << "flag " << bit;
    // PlaceObject3: 3 reserved bits, then has image, class name, cache as bitmap, blend mode, filter list.
    const uint8_t flags3 = c.code == kPlaceObject3 ? c.body[1] : 0;
    const bool v3_flags[5] = {po->has_image, po->has_class_name, po->has_cache_as_bitmap, po->has_blend_mode,
                              po->has_filter_list};
    for (int bit = 0; bit < 5; ++bit) EXPECT_EQ((flags3 & (0x10 >> bit)) != 0, v3_flags[bit]) << "flag3 " << bit;
    // The depth follows the flag bytes directly, at index 1 or 2, so a wrong number of flag bytes
    // shows here first.
    EXPECT_EQ(1, po->depth);
    // Fields without their flag must hold zero or an empty string, so each row also checks that
    // its bytes did not end up in a neighbouring field.
    EXPECT_EQ(c.character_id, po->character_id);
    EXPECT_EQ(c.ratio, po->ratio);
    EXPECT_EQ(c.clip_depth, po->clip_depth);
    EXPECT_STREQ(c.name, po->name.c_str());
    EXPECT_EQ(c.red_add, po->color_transform.red_add_term);
    if (c.red_add != 0) {
      EXPECT_EQ(0x7F, po->color_transform.alpha_add_term);
      EXPECT_FALSE(po->color_transform.has_mult_terms);
      // Absent multiply terms read as 0, not as the neutral 256. Code that applies the transform
      // has to look at has_mult_terms first, or it would multiply the colour away.
      EXPECT_EQ(0, po->color_transform.red_mult_term);
    }
    EXPECT_EQ(c.blend_mode, po->blend_mode);
    EXPECT_EQ(c.bitmap_cache, po->bitmap_cache);
    // The filter list row holds one filter with an id that has no known body, and it still counts
    // as an entry.
    EXPECT_EQ(c.filters, po->filter_list.filters.size());
  }
}

// With the optional fields filled together, a field read in the wrong place or with the wrong size
// shifts the ones behind it. The PlaceObject2 pass also checks that the PlaceObject3 fields stay
// empty.
TEST(SwfDisplayListTest, PlaceObjectEveryFieldRoundTrip) {
  for (bool v3 : {false, true}) {
    SCOPED_TRACE(v3);
    PlaceObject p;
    p.v3 = v3;
    p.depth = 12;
    p.character_id = 40;
    p.has_matrix = true;
    p.matrix.has_scale = true;
    // 16.16 fixed point: 0x18000 / 0x10000 = 1.5.
    p.matrix.scale_x = 0x18000;
    p.matrix.translate_x = 200;
    // A negative value checks that the bit field is sign-extended; the alpha term of -20 does the
    // same for the colour transform.
    p.matrix.translate_y = -60;
    p.has_cxform = true;
    p.cxform.has_add = true;  // add terms only
    p.cxform.add[0] = 100;
    p.cxform.add[3] = -20;
    p.ratio = 7;
    p.name = "star";
    p.clip_depth = 30;
    if (v3) {
      p.has_class_name = true;
      p.class_name = "Cls";
      p.has_filters = true;
      FilterDesc glow;
      glow.id = 2;
      p.filters = {glow};
      p.blend_mode = 3;
      p.bitmap_cache = 1;
    }
    OneTag r = ParseOneTag(v3 ? kPlaceObject3 : kPlaceObject2, PlaceObjectBody(p));
    ASSERT_TRUE(r.marker_found);
    ASSERT_NE(nullptr, r.tag);
    auto* po = As<SwfTag_PlaceObject>(r.tag);
    EXPECT_EQ(v3 ? 70 : 26, po->code);
    EXPECT_EQ(12, po->depth);
    EXPECT_EQ(40, po->character_id);
    EXPECT_FLOAT_EQ(1.5f, po->matrix.scale_x.ToFloat());
    EXPECT_EQ(-60, po->matrix.translate_y);
    EXPECT_TRUE(po->has_color_transform);
    EXPECT_TRUE(po->color_transform.has_add_terms);
    EXPECT_FALSE(po->color_transform.has_mult_terms);
    EXPECT_EQ(0, po->color_transform.red_mult_term);
    EXPECT_EQ(100, po->color_transform.red_add_term);
    EXPECT_EQ(-20, po->color_transform.alpha_add_term);
    EXPECT_EQ(7, po->ratio);
    EXPECT_STREQ("star", po->name.c_str());
    EXPECT_EQ(30, po->clip_depth);
    EXPECT_EQ(v3, static_cast<bool>(po->has_class_name));
    EXPECT_STREQ(v3 ? "Cls" : "", po->class_name.c_str());
    EXPECT_EQ(v3 ? 1u : 0u, po->filter_list.filters.size());
    EXPECT_EQ(v3 ? 3 : 0, po->blend_mode);
    EXPECT_EQ(v3 ? 1 : 0, po->bitmap_cache);
  }
}

TEST(SwfDisplayListTest, PlaceObject3ClassNameRuleAndEmptyFlags) {
  PlaceObject p;
  p.v3 = true;
  p.character_id = 5;
  p.has_image = true;  // has image and has character: a class name is read without its flag
  p.class_name = "Img";
  OneTag r = ParseOneTag(kPlaceObject3, PlaceObjectBody(p));
  ASSERT_NE(nullptr, r.tag);
  auto* po = As<SwfTag_PlaceObject>(r.tag);
  // The flag in the record stays as it was in the file although the name was read, so code that
  // needs the name has to look at class_name and not only at has_class_name.
  EXPECT_FALSE(po->has_class_name);
  EXPECT_STREQ("Img", po->class_name.c_str());
  EXPECT_EQ(5, po->character_id);

  PlaceObject plain;
  plain.v3 = true;
  plain.character_id = 9;
  // The three reserved bits are the top of the second flag byte: 5 << 5 = 0xA0.
  plain.reserved = 5;
  Bytes body = PlaceObjectBody(plain);
  EXPECT_EQ(0xA0, body[1]);  // reserved bits, then five clear flags
  OneTag q = ParseOneTag(kPlaceObject3, body);
  ASSERT_NE(nullptr, q.tag);
  EXPECT_EQ(9, As<SwfTag_PlaceObject>(q.tag)->character_id);
  EXPECT_EQ(5, As<SwfTag_PlaceObject>(q.tag)->reserved);
}

TEST(SwfDisplayListTest, ClipActionsDoNotShiftTheFollowingTags) {
  PlaceObject p;
  p.has_clip_actions = true;
  p.character_id = 1;
  p.clip_actions = {0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x00};
  OneTag r = ParseOneTag(kPlaceObject2, PlaceObjectBody(p));
  EXPECT_TRUE(r.marker_found);
  ASSERT_NE(nullptr, r.tag);
  EXPECT_TRUE(As<SwfTag_PlaceObject>(r.tag)->has_clip_actions);
  // The placement and the marker, nothing else. Action bytes left in the stream would be taken for
  // tag headers and could add records or end the list early.
  EXPECT_EQ(2u, r.data->tags.size());
}

TEST(SwfDisplayListTest, BackgroundRemoveAndCutBodies) {
  OneTag bg = ParseOneTag(kSetBackgroundColor, {0xFF, 0x80, 0x00});
  ASSERT_NE(nullptr, bg.tag);
  auto* c = As<SwfTag_SetBackgroundColor>(bg.tag);
  // The body holds only red, green and blue; the parser supplies the opaque alpha.
  EXPECT_EQ(255, c->color.alpha);
  EXPECT_EQ(0xFF, c->color.red);
  EXPECT_EQ(0x80, c->color.green);
  EXPECT_EQ(0x00, c->color.blue);

  // 513 is 0x0201, so its two bytes differ and a swapped read would give 258.
  OneTag rm = ParseOneTag(kRemoveObject2, RemoveObject2Body(513));
  ASSERT_NE(nullptr, rm.tag);
  EXPECT_EQ(513, As<SwfTag_RemoveObject2>(rm.tag)->depth);

  // Each body ends one byte before its fixed fields do: two of three colour bytes, one of two
  // depth bytes, half a character id, one of two flag bytes, and a sprite with half a frame count.
  // The tag header states the short length, so the marker can still be reached.
  struct Case {
    uint16_t code;
    Bytes body;
  } cut[] = {{kSetBackgroundColor, {0xFF, 0x80}},
             {kRemoveObject2, {0x01}},
             {kPlaceObject2, {0x06, 0x01, 0x00, 0x03}},
             {kPlaceObject3, {0x00}},
             {kDefineSprite, {0x07, 0x00, 0x03}}};
  for (const Case& k : cut) {
    SCOPED_TRACE(k.code);
    OneTag r = ParseOneTag(k.code, k.body);
    EXPECT_TRUE(r.marker_found);
    EXPECT_EQ(nullptr, r.tag);
  }
}

TEST(SwfDisplayListTest, SpriteHoldsItsNestedTags) {
  PlaceObject p;
  p.character_id = 3;
  p.has_matrix = true;
  // The frame label is there to be skipped: it makes no record of its own but must not disturb the
  // tags around it.
  Bytes nested = Concat({Tag(kPlaceObject2, PlaceObjectBody(p)), ShowFrameTag(), Tag(kFrameLabel, {'x', 0}),
                         ShowFrameTag(), ShowFrameTag(), EndTag()});
  OneTag r = ParseOneTag(kDefineSprite, DefineSpriteBody(7, 3, nested));
  ASSERT_TRUE(r.marker_found);
  ASSERT_NE(nullptr, r.tag);
  auto* sprite = As<SwfTag_DefineSprite>(r.tag);
  EXPECT_EQ(7, sprite->character_id);
  EXPECT_EQ(3, sprite->frame_count);
  // One placement (26) and three ShowFrames (1), matching the frame count of 3. Neither the label
  // nor the End shows up in the list.
  EXPECT_EQ((std::vector<int>{26, 1, 1, 1}), CodesOf(std::vector<SwfTag*>(sprite->tags.begin(), sprite->tags.end())));
}

TEST(SwfDisplayListTest, SpriteWithoutEndStopsAtItsBodyEnd) {
  // The sprite holds two ShowFrames and no End; the file's own tags after it stay the file's.
  Bytes sprite = Tag(kDefineSprite, DefineSpriteBody(1, 2, Concat({ShowFrameTag(), ShowFrameTag()})));
  auto data = ParseTagBytes(Concat({sprite, Tag(kRemoveObject2, RemoveObject2Body(4)), ShowFrameTag(), EndTag()}));
  // Sprite (39), RemoveObject2 (28) and ShowFrame (1) on the file's level. Reading on past the
  // sprite's body would move the last two into the sprite.
  ASSERT_EQ((std::vector<int>{39, 28, 1}), CodesOf(data->tags));
  EXPECT_EQ(2u, As<SwfTag_DefineSprite>(data->tags[0])->tags.size());

  // A nested tag cut by the sprite's end is dropped; the sprite is kept.
  Bytes cut_nested = Concat({ShowFrameTag(), TagWithLength(kRemoveObject2, 2, {0x04})});
  auto cut = ParseTagBytes(Concat({Tag(kDefineSprite, DefineSpriteBody(1, 1, cut_nested)), ShowFrameTag()}));
  ASSERT_EQ((std::vector<int>{39, 1}), CodesOf(cut->tags));
  EXPECT_EQ(1u, As<SwfTag_DefineSprite>(cut->tags[0])->tags.size());
}

TEST(SwfDisplayListTest, NestedSpritesStopAtTheDepthLimit) {
  // 40 sprites, each inside the one before: those deeper than the limit are not parsed.
  Bytes inner = Concat({ShowFrameTag(), EndTag()});
  // Built from the inside out: id 40 is wrapped first and id 1 last, so a sprite's id equals its
  // depth counted from the outside.
  for (int id = 40; id >= 1; --id)
    inner = Concat({Tag(kDefineSprite, DefineSpriteBody(static_cast<uint16_t>(id), 1, inner), true), EndTag()});
  auto data = ParseTagBytes(inner);
  int depth = 0;
  std::vector<SwfTag*> level(data->tags.begin(), data->tags.end());
  // Walks down through the first tag of each level, as a sprite here holds one nested sprite and
  // an End, and ends where that first tag is missing or is no sprite.
  while (!level.empty() && level[0]->code == SwfTagType::DefineSprite) {
    ++depth;
    auto* s = As<SwfTag_DefineSprite>(level[0]);
    EXPECT_EQ(depth, s->character_id);
    level.assign(s->tags.begin(), s->tags.end());
  }
  EXPECT_EQ(SwfStream::kMaxSpriteDepth, depth);
  // The deepest sprite kept has an empty list: the one inside it was dropped, not recorded as an
  // empty sprite. Without a limit the walk would end at the innermost ShowFrame and leave the list
  // filled.
  EXPECT_TRUE(level.empty());
}

TEST(SwfFilterTest, BodySizesAndFieldsPerFilter) {
  FilterDesc base;
  // Two colours and two ratios set the size of the gradient filters: 1 count byte + 2 x 4 colour
  // bytes + 2 ratio bytes + 19 fixed bytes = 30.
  base.colors = {{1, 2, 3, 4}, {5, 6, 7, 8}};
  base.ratios = {0, 255};
  struct Case {
    uint8_t id;
    size_t body_size;  // after the id byte
  } cases[] = {{0, 23}, {1, 9}, {2, 15}, {3, 27}, {4, 30}, {5, 51}, {6, 80}, {7, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.id));
    FilterDesc f = base;
    f.id = c.id;
    // The last of the 20 matrix floats, so it comes out right only if the 80 bytes are read in
    // full. The other filter kinds do not write it.
    f.color_matrix[19] = 2.5f;
    BitWriter w;
    WriteFilterList(w, {f, f});
    // A sentinel behind the list: it is read back correctly only if both filters were consumed to
    // the byte.
    w.U8(0x77);
    Bytes bytes = w.bytes();
    // Count byte, two filters of id byte and body, sentinel. For blur that is 1 + 2 x (1 + 9) + 1
    // = 22. This checks the writer before the reader is tried.
    ASSERT_EQ(1 + 2 * (1 + c.body_size) + 1, bytes.size());
    SwfStream s = StreamOf(bytes);
    SwfFilterList list;
    unsigned char after;
    s >> list >> after;
    EXPECT_EQ(0x77, after);
    ASSERT_EQ(2u, list.filters.size());
    // The second of two equal filters is examined, since it can only be right if the first one was
    // read with its exact size.
    const SwfFilter& got = *list.filters[1];
    EXPECT_EQ(c.id, got.filter_id);
    switch (c.id) {
      case 0:
        EXPECT_EQ(0x44, got.drop_shadow.color.alpha);
        // The fields are fixed point, and only the whole part is compared.
        EXPECT_EQ(2, got.drop_shadow.distance.integer);
        EXPECT_TRUE(got.drop_shadow.inner_shadow);
        EXPECT_TRUE(got.drop_shadow.composite_source);
        EXPECT_EQ(1, got.drop_shadow.passes);
        break;
      case 1:
        EXPECT_EQ(5, got.blur.blur_y.integer);
        EXPECT_EQ(1, got.blur.passes);
        break;
      case 2:
        EXPECT_EQ(0x11, got.glow.color.red);
        EXPECT_EQ(1, got.glow.strength.integer);
        break;
      case 3:
        EXPECT_EQ(0x88, got.bevel.highlight_color.alpha);
        EXPECT_FALSE(got.bevel.on_top);
        break;
      case 4:
      // Gradient glow and gradient bevel share one layout and one type but live in separate
      // members, so the id decides which one may be read.
      case 7: {
        const SwfGradientGlowFilter& g = c.id == 4 ? got.gradient_glow : got.gradient_bevel;
        ASSERT_EQ(2u, g.colors.size());
        // Colours are written red, green, blue, alpha, so the 8 of {5, 6, 7, 8} is the alpha.
        EXPECT_EQ(8, g.colors[1]->alpha);
        EXPECT_EQ(255, g.ratios[1]);
        EXPECT_EQ(4, g.blur_x.integer);
        break;
      }
      case 5:
        // 3 x 3 coefficients. With 4 bytes each they take 36 of the 51 body bytes.
        EXPECT_EQ(9u, got.convolution.matrix.size());
        EXPECT_FLOAT_EQ(9.0f, got.convolution.divisor);
        EXPECT_EQ(0x22, got.convolution.default_color.green);
        EXPECT_TRUE(got.convolution.clamp);
        break;
      case 6:
        EXPECT_FLOAT_EQ(2.5f, got.color_matrix.matrix[19]);
        break;
    }
  }
}

TEST(SwfFilterTest, EmptyListBlurLastByteAndUnknownId) {
  {
    const Bytes bytes = {0x00, 0x99};
    SwfStream s = StreamOf(bytes);
    SwfFilterList list;
    s >> list;
    // A count of 0 ends the list after its own byte; the 0x99 stays unread.
    EXPECT_EQ(1u, s.GetCurrentIndex());
  }
  {
    // One blur filter: count, id, two 4-byte fixed-point sizes of 4.0, and a last byte shared by
    // passes and reserved bits.
    const Bytes bytes = {0x01, 0x01, 0, 0, 4, 0, 0, 0, 4, 0, 0x08};
    SwfStream s = StreamOf(bytes);
    SwfFilterList list;
    s >> list;
    ASSERT_EQ(1u, list.filters.size());
    // The passes are the upper five bits: 0x08 >> 3 = 1. The lower three are reserved and 0 here.
    EXPECT_EQ(1, list.filters[0]->blur.passes);
    EXPECT_EQ(0, list.filters[0]->blur.reserved);
    EXPECT_TRUE(s.IsEob());
  }
  {
    const Bytes bytes = {0x01, 0x09, 0x42};
    SwfStream s = StreamOf(bytes);
    SwfFilterList list;
    s >> list;
    ASSERT_EQ(1u, list.filters.size());
    EXPECT_EQ(9, list.filters[0]->filter_id);
    // The size of an unknown filter cannot be worked out from the file, so the reader stops after
    // count and id. What follows in the same tag cannot be located, and only the tag's length
    // leads to the next one.
    EXPECT_EQ(2u, s.GetCurrentIndex());  // nothing more read
  }
}

TEST(SwfFilterTest, BlendModeFollowsTheFilterList) {
  PlaceObject p;
  p.v3 = true;
  p.character_id = 2;
  p.has_filters = true;
  FilterDesc glow;
  glow.id = 2;
  p.filters = {glow};
  // A glow filter takes 1 id byte and 15 body bytes, so with the count byte the blend mode lies 17
  // bytes behind the start of the list. A wrong filter size would put another byte here.
  p.blend_mode = 0x0C;
  OneTag r = ParseOneTag(kPlaceObject3, PlaceObjectBody(p));
  ASSERT_NE(nullptr, r.tag);
  EXPECT_EQ(0x0C, As<SwfTag_PlaceObject>(r.tag)->blend_mode);
  EXPECT_TRUE(r.marker_found);
}
