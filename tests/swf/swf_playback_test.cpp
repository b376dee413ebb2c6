/*
 * Builds small SWF movies in memory as lists of tags, plays them one update at a time and compares
 * the outcome with exact text. Each movie goes through a Player, whose processor must pass Init()
 * before Update() or Step() advances it. Two views are checked: the dump shows which characters
 * stand at which depth after an update, and the log shows the order of node calls that led there.
 * Taking the log also empties it, so a test that discards it first sees just the calls of the next
 * step. Positions are written in twips and dumped in pixels, 20 to 1.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SwfBitmapTags.h"
#include "SwfCharacter.h"
#include "SwfDisplayListTags.h"
#include "SwfMorphShape.h"
#include "SwfPlaybackUtil.h"
#include "SwfProcessor.h"

using namespace swftest;

namespace {

// Keeps the log order, so an expected list checks sequence as well as content. The match is on raw
// characters: "add " with its blank leaves out "addimage" lines, which "add" would let in. A line
// shorter than the prefix just fails to match, because compare() clamps its length.
std::vector<std::string> Matching(const std::vector<std::string>& log, const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& line : log)
    if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
  return out;
}

// Reduces the control tags to their numeric codes, in playing order, so that one comparison shows
// both which tags were kept for playback and their sequence.
std::vector<int> ControlCodes(const SwfData& data) {
  std::vector<int> codes;
  for (SwfTag const* t : data.control_tags) codes.push_back(t->code);
  return codes;
}

// The end rectangle is twice the size of the start one, 200 against 400 twips, with the same four
// edges in both, so the two outlines pair up edge by edge.
Bytes MorphShapeTag(uint16_t id) {
  MorphFill fill;
  return Tag(kDefineMorphShape, DefineMorphShapeBody(id, {0, 200, 0, 200, -1}, {0, 400, 0, 400, -1}, {fill},
                                                     {MorphLine()}, RectangleEdges(200, 200), RectangleEdges(400, 400)));
}

// The dump of shape 2 (bitmap 1) at a translation in pixels.
std::string Shape2At(int x, int y = 0) {
  // Needs x or y to be nonzero: the dump leaves out the xf(...) part for a character at its
  // default matrix, so position 0,0 would never match this text.
  return "1:S#2 xf(1,1,0,0," + std::to_string(x) + "," + std::to_string(y) + ") {0:I img1}";
}

}  // namespace

// Covers the split made by Init(): definitions go into the character table, the rest into the
// control tags, and each bitmap definition leads to one image request.
TEST(SwfPlaybackTest, PreparationIndexesTagsAndMakesEachImageOnce) {
  Bytes jpeg = MakeJpeg(4, 4);
  // One alpha byte for each pixel of the 4x4 JPEG, 16 in all, compressed as DefineBitsJPEG3
  // requires.
  Bytes alpha = Zlib(Bytes(16, 0x80));
  Bytes tags = Concat({Tag(kSetBackgroundColor, SetBackgroundColorBody({1, 2, 3, 255})), LosslessTag(1),
                       Tag(kDefineBits, DefineBitsBody(3, jpeg)), Tag(kDefineBitsJpeg3, DefineBitsJpeg3Body(4, jpeg, alpha)),
                       BitmapShapeTag(2, 1), MorphShapeTag(6), SpriteTag(10, 1, Concat({PlaceTag(1, 2), ShowFrameTag()})),
                       PlaceTag(1, 2), ShowFrameTag(), RemoveTag(1), ShowFrameTag()});
  // Everything up to the release of the tag buffers must come out the same whether or not the
  // image creator keeps the bytes, so the whole test runs both ways.
  for (bool keep : {false, true}) {
    SCOPED_TRACE(keep);
    RecordingOptions options;
    options.keep_image_bytes = keep;
    Player m(tags, false, options);
    ASSERT_TRUE(m.p);
    ASSERT_TRUE(m.p->Init());
    EXPECT_TRUE(m.data->prepared);
    EXPECT_EQ(640.0f, m.p->GetWidth());
    EXPECT_EQ(960.0f, m.p->GetHeight());
    // Background colour, place, show, remove, show. The place and show inside sprite 10 are
    // missing here because they belong to the sprite's own timeline.
    EXPECT_EQ((std::vector<int>{9, 26, 1, 28, 1}), ControlCodes(*m.data));
    for (unsigned id : {1u, 2u, 3u, 4u, 10u}) EXPECT_NE(nullptr, m.data->characters.Get(id)) << id;
    EXPECT_EQ(nullptr, m.data->characters.Get(6));  // morph shapes are never placed

    // Requests come in file order: lossless 1, JPEG 3, then JPEG with alpha 4. The assertion
    // guards the indexing below.
    ASSERT_EQ(3u, m.p->requests.size());
    const ImageRequest& lossless = m.p->requests[0];
    EXPECT_EQ(1u, lossless.id);
    EXPECT_EQ(SwfImage::kLossless, lossless.type);
    EXPECT_EQ(2u, lossless.width);
    // 2 x 2 pixels at 4 bytes each: the request carries unpacked pixels, not the compressed block
    // of the tag.
    EXPECT_EQ(16u, lossless.data_count);
    EXPECT_FALSE(lossless.had_alpha);
    const ImageRequest& bits = m.p->requests[1];
    EXPECT_EQ(SwfImage::kJpeg, bits.type);
    // A JPEG tag states no dimensions, so the request passes 0 and the size has to come from the
    // JPEG data itself.
    EXPECT_EQ(0u, bits.width);
    EXPECT_EQ(jpeg.size(), bits.data_count);
    const ImageRequest& jpeg3 = m.p->requests[2];
    EXPECT_EQ(SwfImage::kJpegAlpha, jpeg3.type);
    EXPECT_EQ(jpeg.size(), jpeg3.data_count);
    // Compared with the compressed length, not with 16: the alpha plane reaches the image creator
    // still deflated.
    EXPECT_EQ(alpha.size(), jpeg3.alpha_count);
    EXPECT_TRUE(jpeg3.had_alpha);
    EXPECT_EQ(3u, m.data->images.size());

    // The tag's bytes are released unless the creator kept them.
    auto* lossless_tag = static_cast<SwfTag_DefineBitsLossless const*>(m.data->characters.Get(1));
    auto* bits_tag = static_cast<SwfTag_DefineBits const*>(m.data->characters.Get(3));
    auto* jpeg3_tag = static_cast<SwfTag_DefineBitsJpeg3 const*>(m.data->characters.Get(4));
    // The pointers tell who holds the buffer after Init(): null once released, set when the
    // creator asked to keep the bytes.
    EXPECT_EQ(keep, lossless_tag->pixels != nullptr);
    EXPECT_EQ(keep, bits_tag->jpeg_data != nullptr);
    EXPECT_EQ(keep, jpeg3_tag->jpeg_data != nullptr);
    EXPECT_EQ(keep, jpeg3_tag->alpha_data != nullptr);
    if (keep) {
      EXPECT_EQ(16u, static_cast<FakeImage*>(m.data->images[1])->bytes.size());
    }

    // A second animation of the data shares the images and makes none.
    SwfImage* first = m.p->GetSwfImage(1);
    // The second player works on the same SwfData, which is already prepared. Its Init() must
    // therefore succeed without indexing again: a second pass would add to the five control tags
    // or request the images anew.
    auto second = m.Another();
    EXPECT_TRUE(second->Init());
    EXPECT_TRUE(second->requests.empty());
    EXPECT_EQ(first, second->GetSwfImage(1));
    EXPECT_EQ(5u, m.data->control_tags.size());
    second->Update(1);
    EXPECT_EQ("1:S#2 {0:I img1}", second->Dump());
  }
}

// Two failures that playback has to survive: an image that can't be created, and a processor with
// no movie data at all.
TEST(SwfPlaybackTest, FailedImageLeavesNoEntryAndNoDataPlaysNothing) {
  RecordingOptions options;
  options.failing_images = {1};
  Player m(Concat({LosslessTag(1), BitmapShapeTag(2, 1), PlaceTag(1, 2), ShowFrameTag()}), false, options);
  ASSERT_TRUE(m.p->Init());
  EXPECT_EQ(1u, m.p->requests.size());
  // The failed id gets no entry at all rather than a null one, so the size of the map equals the
  // number of usable images.
  EXPECT_TRUE(m.data->images.empty());
  // The shape and its fill node are still built; "img-" marks a fill node with no image attached.
  // A failed image thus costs the picture but not the display list structure.
  EXPECT_EQ("1:S#2 {0:I img-}", m.Step());

  // The cast gives the bare nullptr a definite type for the constructor. Without data, Init()
  // reports false and the width reads as 0.
  RecordingProcessor none(static_cast<SwfData*>(nullptr), false);
  EXPECT_FALSE(none.Init());
  EXPECT_EQ(0.0f, none.GetWidth());
}

// Bitmap 1 and shape 2 are each defined twice with different content. The 2x2 size and "img1" in
// the results show that the earlier definition wins for both kinds.
TEST(SwfPlaybackTest, FirstDefinitionOfAnIdIsPlaced) {
  Player m(Concat({LosslessTag(1), LosslessTag(7), LosslessTag(1, 4, 4), BitmapShapeTag(2, 1), BitmapShapeTag(2, 7),
                   PlaceTag(1, 2), ShowFrameTag()}));
  ASSERT_TRUE(m.p->Init());
  // A second bitmap of an id makes no image: the first one's stays.
  ASSERT_EQ(2u, m.p->requests.size());
  EXPECT_EQ(1u, m.p->requests[0].id);
  EXPECT_EQ(2u, m.p->requests[0].width);
  EXPECT_EQ(7u, m.p->requests[1].id);
  EXPECT_EQ("1:S#2 {0:I img1}", m.Step());
}

// New, modify, replace and remove over four frames, checked frame by frame.
TEST(SwfPlaybackTest, PlacementTimelineFrameByFrame) {
  // Depth 2 is placed after depth 5 but listed before it in the dump, since the dump follows
  // depth. A multiplier of 128 is 128/256 = 0.5, and the three left unset stay at 1.
  PlaceObject tint;
  tint.depth = 2;
  tint.character_id = 3;
  tint.has_cxform = true;
  tint.cxform.has_mult = true;
  tint.cxform.mult[0] = 128;
  // A character id together with the move flag means replace: the depth keeps its place and matrix
  // while the character changes. Without the flag it would be a fresh placement.
  PlaceObject replace;
  replace.depth = 5;
  replace.character_id = 3;
  replace.move = true;
  Player m(Concat({LosslessTag(1), BitmapShapeTag(2, 1), BitmapShapeTag(3, 1),
                   PlaceTag(5, 2, true, 20, 40), PlaceObjectTag(tint), ShowFrameTag(),  // 1
                   MoveTag(5, 200, 400), ShowFrameTag(),                                 // 2
                   PlaceObjectTag(replace), ShowFrameTag(),                              // 3
                   RemoveTag(2), ShowFrameTag()}));                                      // 4
  ASSERT_TRUE(m.p->Init());
  EXPECT_EQ((std::vector<std::string>{"image 1 type0 2x2 16B alpha 0B"}), m.p->TakeLog());

  EXPECT_EQ("2:S#3 mul(0.5,1,1,1) {0:I img1}, 5:S#2 xf(1,1,0,0,1,2) {0:I img1}", m.Step());
  // Each shape is complete before it is attached: its node, the fill node with image and
  // transform, the fill added to the shape, and then the shape added to the root. The placement's
  // own matrix or colour follows the attachment.
  EXPECT_EQ((std::vector<std::string>{"node n1 #2", "node n2 fill", "addimage n2 img1",
                                      "transform n2 (1,1,0,0,0,0)", "add n2@0 n1", "add n1@5 root",
                                      "transform n1 (1,1,0,0,1,2)", "node n3 #3", "node n4 fill",
                                      "addimage n4 img1", "transform n4 (1,1,0,0,0,0)", "add n4@0 n3",
                                      "add n3@2 root", "mult n3 (0.5,1,1,1)"}),
            m.p->TakeLog());

  EXPECT_EQ("2:S#3 mul(0.5,1,1,1) {0:I img1}, 5:S#2 xf(1,1,0,0,10,20) {0:I img1}", m.Step());
  // A move reuses the existing node and costs a single transform call; 200,400 twips become 10,20
  // pixels.
  EXPECT_EQ((std::vector<std::string>{"transform n1 (1,1,0,0,10,20)"}), m.p->TakeLog());

  // The replacement keeps the old node's matrix; the old node leaves the tree once.
  EXPECT_EQ("2:S#3 mul(0.5,1,1,1) {0:I img1}, 5:S#3 xf(1,1,0,0,10,20) {0:I img1}", m.Step());
  // The order matters: n5 has to copy the state of n1 before n1 is cleared, and n1 has to be gone
  // before n5 takes over depth 5.
  EXPECT_EQ((std::vector<std::string>{"node n5 #3", "node n6 fill", "addimage n6 img1",
                                      "transform n6 (1,1,0,0,0,0)", "add n6@0 n5", "copy n1 n5", "clear n1",
                                      "add n5@5 root"}),
            m.p->TakeLog());
  EXPECT_TRUE(m.p->nodes[0]->cleared);

  EXPECT_EQ("5:S#3 xf(1,1,0,0,10,20) {0:I img1}", m.Step());
  EXPECT_EQ((std::vector<std::string>{"clear n3"}), m.p->TakeLog());

  // Past the last frame: the tags run out, then play ends and the last frame stays.
  EXPECT_TRUE(m.p->Update(1));
  EXPECT_TRUE(m.p->tags_done());
  EXPECT_EQ(0, m.p->end_calls);
  EXPECT_FALSE(m.p->Update(1));
  EXPECT_EQ(1, m.p->end_calls);
  EXPECT_FALSE(m.p->Update(1));
  EXPECT_EQ(2, m.p->end_calls);
  // An update of zero frames is no attempt to play on, so it returns true and leaves end_calls at
  // 2 even though play has ended.
  EXPECT_TRUE(m.p->Update(0));
  EXPECT_EQ(2, m.p->end_calls);
  EXPECT_EQ("5:S#3 xf(1,1,0,0,10,20) {0:I img1}", m.p->Dump());
  EXPECT_TRUE(Matching(m.p->TakeLog(), "remove").empty());
}

TEST(SwfPlaybackTest, RemovingASpriteReleasesWhatItPlaced) {
  Player m(Concat({LosslessTag(1), BitmapShapeTag(2, 1), SpriteTag(10, 1, Concat({PlaceTag(1, 2), ShowFrameTag()})),
                   PlaceTag(3, 10), ShowFrameTag(), RemoveTag(3), ShowFrameTag()}));
  ASSERT_TRUE(m.p->Init());
  EXPECT_EQ("3:P#10 {1:S#2 {0:I img1}}", m.Step());
  // The sprite and the shape within it. The fill node isn't a character and isn't counted.
  EXPECT_EQ(2, m.p->live_characters());
  // Discards the calls of the first frame, so the list below holds those of the removal alone.
  m.p->TakeLog();
  EXPECT_EQ("", m.Step());
  EXPECT_EQ(0, m.p->live_characters());
  // The shape leaves the sprite's node, then the sprite's node leaves the root.
  EXPECT_EQ((std::vector<std::string>{"clear n2", "clear n1"}), m.p->TakeLog());
}

// Insertion order and update order differ here: the root receives depth 5 first and depth 2
// second, while the contents of the sprites are built from the lowest depth up.
TEST(SwfPlaybackTest, DepthsPlacedOutOfOrderUpdateInDepthOrder) {
  Bytes inner = Concat({PlaceTag(1, 2), ShowFrameTag()});
  Player m(Concat({LosslessTag(1), BitmapShapeTag(2, 1), SpriteTag(10, 1, inner), SpriteTag(11, 1, inner),
                   PlaceTag(5, 10), PlaceTag(2, 11), ShowFrameTag()}));
  ASSERT_TRUE(m.p->Init());
  EXPECT_EQ("2:P#11 {1:S#2 {0:I img1}}, 5:P#10 {1:S#2 {0:I img1}}", m.Step());
  // The sprite at depth 2 runs its frame before the one at depth 5.
  EXPECT_EQ((std::vector<std::string>{"add n1@5 root", "add n2@2 root", "add n4@0 n3", "add n3@1 n2",
                                      "add n6@0 n5", "add n5@1 n1"}),
            Matching(m.p->TakeLog(), "add "));
}

// With N = 2 the positions repeat as 1, 2, 2: two updates show the frames and a third finds the
// tags used up and keeps the last picture. The update after that either starts over or, without
// looping, returns false and counts an end call.
TEST(SwfPlaybackTest, NFrameRootRepeatsEveryNPlusOneUpdates) {
  struct Step {
    int x;
    bool result;
    int end_calls;
  };
  struct Case {
    bool loop;
    std::vector<Step> steps;
  } cases[] = {
      {true, {{1, true, 0}, {2, true, 0}, {2, true, 0}, {1, true, 0}, {2, true, 0}, {2, true, 0}, {1, true, 0}}},
      {false, {{1, true, 0}, {2, true, 0}, {2, true, 0}, {2, false, 1}, {2, false, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loop);
    Player m(Concat({LosslessTag(1), BitmapShapeTag(2, 1), PlaceTag(1, 2, true, 20, 0), ShowFrameTag(),
                     MoveTag(1, 40, 0), ShowFrameTag()}),
             c.loop);
    ASSERT_TRUE(m.p->Init());
    for (size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE(i + 1);
      EXPECT_EQ(c.steps[i].result, m.p->Update(1));
      EXPECT_EQ(Shape2At(c.steps[i].x), m.p->Dump());
      EXPECT_EQ(c.steps[i].end_calls, m.p->end_calls);
    }
    // A restart builds a new character; the old node has left the tree.
    EXPECT_EQ(c.loop ? 6u : 2u, m.p->nodes.size());
    EXPECT_EQ(c.loop, m.p->nodes[0]->cleared);
  }
}

TEST(SwfPlaybackTest, UpdateOfSeveralFramesRunsThatManyShowFrames) {
  Bytes sprite = Concat({PlaceTag(1, 2, true, 20, 0), ShowFrameTag(), MoveTag(1, 40, 0), ShowFrameTag(),
                         MoveTag(1, 60, 0), ShowFrameTag()});
  // Root and sprite both have three frames but move separately: the root moves the sprite's node,
  // the sprite moves the shape inside it. The dump therefore shows the frame of each timeline on
  // its own.
  Player m(Concat({LosslessTag(1), BitmapShapeTag(2, 1), SpriteTag(10, 3, sprite), PlaceTag(3, 10), ShowFrameTag(),
                   MoveTag(3, 20, 0), ShowFrameTag(), MoveTag(3, 40, 0), ShowFrameTag()}));
  ASSERT_TRUE(m.p->Init());
  // Two frames at once: root and sprite both show their second frame.
  EXPECT_EQ("3:P#10 xf(1,1,0,0,1,0) {" + Shape2At(2) + "}", m.Step(2));
  // The index rests on the ShowFrame that ended the update, not behind it. The control tags are
  // place, show, move, show, so the second show has index 3.
  EXPECT_EQ(3, m.p->tag_index());  // the second ShowFrame
  // More frames than remain: the root stops at its end, the sprite still advances by all of them.
  EXPECT_EQ("3:P#10 xf(1,1,0,0,2,0) {" + Shape2At(3) + "}", m.Step(5));
  EXPECT_TRUE(m.p->tags_done());
  EXPECT_FALSE(m.p->Update(1));
  EXPECT_EQ(1, m.p->end_calls);
}

// A sprite shorter than a looping root loops within the root; a longer one
// holds the root's restart until it has played to its end.
TEST(SwfPlaybackTest, SpritesShorterAndLongerThanTheRoot) {
  struct Case {
    const char* name;
    int sprite_frames;
    int root_frames;
    bool loop;
    // In "shorter" the sprite repeats every 2 + 1 updates. In "longer" the root is done at update
    // 2, the sprite shows frame 4 at update 4 and runs out at update 5, so the restart, or the end
    // of play, comes at update 6.
    std::vector<int> x;  // the sprite's shape position after each update
    int end_at;          // the update that ends play, 0 for none
  } cases[] = {
      {"shorter", 2, 5, true, {1, 2, 2, 1, 2, 2, 1, 2, 2, 1}, 0},
      {"longer", 4, 1, true, {1, 2, 3, 4, 4, 1, 2, 3}, 0},
      {"longer, no loop", 4, 1, false, {1, 2, 3, 4, 4, 4, 4}, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes sprite = Concat({PlaceTag(1, 2, true, 20, 0), ShowFrameTag()});
    // Frame f puts the shape at 20 * f twips, that is f pixels, so the x in the dump can be read
    // as the sprite's frame number.
    for (int f = 2; f <= c.sprite_frames; ++f) sprite = Concat({sprite, MoveTag(1, 20 * f, 0), ShowFrameTag()});
    Bytes root = Concat({PlaceTag(3, 10), ShowFrameTag()});
    for (int f = 2; f <= c.root_frames; ++f) root = Concat({root, ShowFrameTag()});
    Player m(Concat({LosslessTag(1), BitmapShapeTag(2, 1), SpriteTag(10, static_cast<uint16_t>(c.sprite_frames), sprite),
                     root}),
             c.loop);
    ASSERT_TRUE(m.p->Init());
    for (size_t i = 0; i < c.x.size(); ++i) {
      SCOPED_TRACE(i + 1);
      bool result = m.p->Update(1);
      EXPECT_EQ("3:P#10 {" + Shape2At(c.x[i]) + "}", m.p->Dump());
      // Once play has ended it stays ended, so every update from end_at on must return false. The
      // looping cases have 0 here and must never return false.
      bool ended = c.end_at != 0 && static_cast<int>(i + 1) >= c.end_at;
      EXPECT_EQ(!ended, result);
    }
  }
}

// A sprite has ended only when the sprites it placed have: a one-frame sprite
// holding a three-frame one keeps a one-frame root from ending.
TEST(SwfPlaybackTest, NestedSpriteHoldsTheEndOfPlay) {
  Bytes inner = Concat({PlaceTag(1, 2, true, 20, 0), ShowFrameTag(), MoveTag(1, 40, 0), ShowFrameTag(),
                        MoveTag(1, 60, 0), ShowFrameTag()});
  Player m(Concat({LosslessTag(1), BitmapShapeTag(2, 1), SpriteTag(10, 3, inner),
                   SpriteTag(11, 1, Concat({PlaceTag(1, 10), ShowFrameTag()})), PlaceTag(3, 11), ShowFrameTag()}));
  ASSERT_TRUE(m.p->Init());
  // The inner sprite shows its third frame at update 3 and runs out at update 4, which still
  // returns true. The fifth update is the first to find the whole tree ended.
  const int x[] = {1, 2, 3, 3, 3};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(i < 4, m.p->Update(1));
    EXPECT_EQ("3:P#11 {1:P#10 {" + Shape2At(x[i]) + "}}", m.p->Dump());
  }
  EXPECT_EQ(1, m.p->end_calls);
}

// Once the root has run its last tag, a sprite that has ended holds its last
// frame while a longer one plays on, at the root and inside a sprite.
TEST(SwfPlaybackTest, EndedSpritesHoldTheirLastFrameOnceTheRootIsDone) {
  Bytes two = Concat({PlaceTag(1, 2, true, 20, 0), ShowFrameTag(), MoveTag(1, 40, 0), ShowFrameTag()});
  Bytes four = two;
  for (int f = 3; f <= 4; ++f) four = Concat({four, MoveTag(1, 20 * f, 0), ShowFrameTag()});
  Bytes pair = Concat({PlaceTag(1, 10), PlaceTag(2, 11), ShowFrameTag()});
  for (bool nested : {false, true}) {
    SCOPED_TRACE(nested);
    // The nested variant wraps the same pair in a one-frame sprite, so one table of positions
    // serves both levels and only the text around it differs.
    Bytes root = nested ? Concat({SpriteTag(12, 1, pair), PlaceTag(3, 12), ShowFrameTag()}) : pair;
    Player m(Concat({LosslessTag(1), BitmapShapeTag(2, 1), SpriteTag(10, 2, two), SpriteTag(11, 4, four), root}));
    ASSERT_TRUE(m.p->Init());
    // If the two-frame sprite looped it would be back at 1 on the fourth update. It holds 2 while
    // the other sprite goes on to 4, and the sixth update is the first to return false.
    const int x2[] = {1, 2, 2, 2, 2, 2};
    const int x4[] = {1, 2, 3, 4, 4, 4};
    for (int i = 0; i < 6; ++i) {
      SCOPED_TRACE(i + 1);
      EXPECT_EQ(i < 5, m.p->Update(1));
      std::string list = "1:P#10 {" + Shape2At(x2[i]) + "}, 2:P#11 {" + Shape2At(x4[i]) + "}";
      EXPECT_EQ(nested ? "3:P#12 {" + list + "}" : list, m.p->Dump());
    }
  }
}

// A rewind clears the timeline's display list: what a later frame placed is
// gone when the first frame shows again, at the root and in a sprite.
TEST(SwfPlaybackTest, RewindClearsWhatLaterFramesPlaced) {
  Bytes frames = Concat({PlaceTag(1, 2), ShowFrameTag(), PlaceTag(2, 2), ShowFrameTag()});
  const std::string one = "1:S#2 {0:I img1}";
  const std::string both = one + ", 2:S#2 {0:I img1}";
  for (bool in_sprite : {false, true}) {
    SCOPED_TRACE(in_sprite);
    // The root gets four ShowFrames so that it is still playing on all four steps. The return to
    // the first frame is then the sprite's own rewind and not a restart of the root.
    Bytes root = in_sprite ? Concat({SpriteTag(10, 2, frames), PlaceTag(3, 10), ShowFrameTag(), ShowFrameTag(),
                                     ShowFrameTag(), ShowFrameTag()})
                           : frames;
    Player m(Concat({LosslessTag(1), BitmapShapeTag(2, 1), root}), true);
    ASSERT_TRUE(m.p->Init());
    // Two frames give the usual three-update cycle. If the rewind left the display list alone, the
    // fourth dump would still contain depth 2.
    for (const std::string& expected : {one, both, both, one}) {
      std::string dump = m.Step();
      EXPECT_EQ(in_sprite ? "3:P#10 {" + expected + "}" : expected, dump);
    }
  }
}

TEST(SwfPlaybackTest, ShapeShowsTheBitmapItsFillSelects) {
  FillStyle solid;
  FillStyle bitmap;
  // Fill matrices map bitmap pixels to twips, so every term is divided by 20 for the dump: scale
  // 40 and 60 give 2 and 3, skew 10 and -20 give 0.5 and -1, translation 100 and 60 give 5 and 3.
  bitmap.type = 0x40;
  bitmap.bitmap_id = 1;
  bitmap.matrix.has_scale = true;
  bitmap.matrix.scale_x = 40 << 16;
  bitmap.matrix.scale_y = 60 << 16;
  bitmap.matrix.has_rotate = true;
  bitmap.matrix.rotate_skew0 = 10 << 16;
  bitmap.matrix.rotate_skew1 = -(20 << 16);
  bitmap.matrix.translate_x = 100;
  bitmap.matrix.translate_y = 60;
  FillStyle missing = bitmap;
  // No tag defines bitmap 99. The fill is still selected and keeps its matrix, but has no image to
  // show.
  missing.bitmap_id = 99;
  const std::string drawn = "1:S#2 {0:I xf(2,3,0.5,-1,5,3) img1}";
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> changes;  // fill style 0 and 1 of each style change; -1: flag clear
    std::string dump;
    // DefineShape2, whose first style change brings two solid fills as new styles.
    bool new_styles = false;
  } cases[] = {
      {"bitmap in fill0", {{2, -1}}, drawn},
      {"a later change without the fill0 flag keeps fill0", {{2, -1}, {-1, -1}}, drawn},
      {"a later change without the fill1 flag keeps fill1", {{-1, 2}, {-1, -1}}, drawn},
      {"indices refer to the shape's own array after new styles", {{2, -1}}, drawn, true},
      {"bitmap only in fill1", {{-1, 2}}, drawn},
      {"fill0 wins over fill1 and is solid", {{1, 2}}, "1:S#2"},
      {"fill0 beyond the array counts as none", {{4, 2}}, drawn},
      {"a later index 0 clears fill0", {{2, -1}, {0, -1}}, "1:S#2"},
      {"bitmap without an image", {{-1, 3}}, "1:S#2 {0:I xf(2,3,0.5,-1,5,3) img-}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShapeDesc desc;
    desc.id = 2;
    // Style indices count from 1, and 0 means no fill: 1 is the solid fill, 2 the bitmap, 3 the
    // one without an image. Index 4 lies past the array, and three index bits are enough to write
    // it.
    desc.fills = {solid, bitmap, missing};
    desc.fill_bits = 3;
    // The new-styles case needs DefineShape2, as a DefineShape record carries no new style arrays.
    // Its two new fills are both solid, so index 2 still drawing the bitmap proves that the
    // shape's own array is used.
    uint16_t code = c.new_styles ? kDefineShape2 : kDefineShape;
    Bytes shape = DefineShapeBody(code, desc, [&](ShapeRecordWriter& r) {
      for (auto const& change : c.changes) {
        StyleChange sc;
        sc.move_to = true;  // a change of no flag at all would end the records
        sc.fill_style0 = change.first;
        sc.fill_style1 = change.second;
        // Comparing addresses finds the first change only because the loop variable is a reference
        // into c.changes; with a copy the test would never be true.
        if (c.new_styles && &change == &c.changes.front()) {
          sc.new_styles = true;
          sc.new_fills = {solid, solid};
          sc.new_fill_bits = 2;
        }
        r.Change(sc);
        r.Straight(100, 0);
      }
      r.End();
    });
    Player m(Concat({LosslessTag(1), Tag(code, shape), PlaceTag(1, 2), ShowFrameTag()}));
    ASSERT_TRUE(m.p->Init());
    EXPECT_EQ(c.dump, m.Step());
  }
}

TEST(SwfPlaybackTest, WhatCannotBePlacedPlacesNothing) {
  // Depth 7 holds a valid shape when this arrives. A replacement with an unknown id must leave
  // that shape in place, not empty the depth.
  PlaceObject replace_unknown;
  replace_unknown.depth = 7;
  replace_unknown.character_id = 99;
  replace_unknown.move = true;
  // Sets neither a character nor the move flag, so the tag asks for nothing and its matrix is
  // ignored: depth 7 shows no xf in the dump.
  PlaceObject no_flags;
  no_flags.depth = 7;
  no_flags.has_matrix = true;
  no_flags.matrix = Translate(200, 0);
  Player m(Concat({LosslessTag(1), BitmapShapeTag(2, 1), MorphShapeTag(6), PlaceTag(1, 99), PlaceTag(2, 6),
                   MoveTag(4, 20, 20), RemoveTag(5), PlaceTag(7, 2), PlaceObjectTag(replace_unknown),
                   PlaceObjectTag(no_flags), PlaceTag(3, 1), ShowFrameTag()}));
  ASSERT_TRUE(m.p->Init());
  // A bitmap placed directly is an image character with its image.
  EXPECT_EQ("3:I#1 img1, 7:S#2 {0:I img1}", m.Step());
  // The shape, its fill and the directly placed bitmap. The rejected placements make no node, and
  // with no "clear" in the log nothing was taken down either.
  EXPECT_EQ(3u, m.p->nodes.size());
  EXPECT_TRUE(Matching(m.p->TakeLog(), "clear").empty());

  RecordingOptions options;
  // When the shape can't get a node it doesn't enter the display list, so a lookup at its depth
  // gives null and not a character without a node.
  options.fail_nodes = true;
  Player failing(Concat({LosslessTag(1), BitmapShapeTag(2, 1), PlaceTag(1, 2), ShowFrameTag()}), false, options);
  ASSERT_TRUE(failing.p->Init());
  EXPECT_EQ("", failing.Step());
  EXPECT_EQ(nullptr, failing.p->GetCharacterFromDisplayList(1));
}

TEST(SwfPlaybackTest, NewPlacementAtAnOccupiedDepthReleasesTheOldCharacter) {
  Player m(Concat({LosslessTag(1), BitmapShapeTag(2, 1), BitmapShapeTag(3, 1), PlaceTag(1, 2, true, 20, 0),
                   ShowFrameTag(), PlaceTag(1, 3), ShowFrameTag()}));
  ASSERT_TRUE(m.p->Init());
  m.Step();
  m.p->TakeLog();
  EXPECT_EQ("1:S#3 {0:I img1}", m.Step());
  std::vector<std::string> log = m.p->TakeLog();
  // n1 is the first shape, n2 its fill and n3 the second shape. The old node has to leave before
  // the new one is added at the same depth.
  auto clear = std::find(log.begin(), log.end(), "clear n1");
  auto add = std::find(log.begin(), log.end(), "add n3@1 root");
  ASSERT_NE(log.end(), clear);
  EXPECT_LT(clear, add);
  EXPECT_TRUE(Matching(log, "copy").empty());  // a new placement starts from defaults
}

TEST(SwfPlaybackTest, ColourTransformsAndMatrixTerms) {
  PlaceObject first;
  first.depth = 1;
  first.character_id = 2;
  first.has_cxform = true;
  first.cxform.has_mult = first.cxform.has_add = true;
  // Multipliers are in 1/256 steps and aren't clamped: 512 gives 2 and -256 gives -1. The green
  // one is left unset and comes out as 1.
  first.cxform.mult[0] = 128;
  first.cxform.mult[2] = 512;
  first.cxform.mult[3] = -256;
  first.cxform.add[0] = 10;
  first.cxform.add[1] = 20;
  first.cxform.add[2] = 30;
  first.cxform.add[3] = 40;
  // The new add terms replace the old set as a whole: blue isn't given here and drops from 30 to
  // 0.
  PlaceObject add_only;
  add_only.depth = 1;
  add_only.move = true;
  add_only.has_cxform = true;
  add_only.cxform.has_add = true;
  add_only.cxform.add[0] = 300;  // low 8 bits: 44
  add_only.cxform.add[1] = -1;   // 255
  add_only.cxform.add[3] = 255;
  // PlaceObject3 with a matrix, a filter and a blend mode: only the matrix acts.
  PlaceObject v3;
  v3.v3 = true;
  v3.depth = 1;
  v3.move = true;
  v3.has_matrix = true;
  v3.matrix.has_scale = true;
  v3.matrix.scale_x = ToFixed16(2.0);
  v3.matrix.scale_y = ToFixed16(1.5);
  v3.matrix.has_rotate = true;
  v3.matrix.rotate_skew0 = ToFixed16(0.5);
  v3.matrix.rotate_skew1 = ToFixed16(-0.25);
  // -30 twips are -1.5 pixels. Scale and skew of a placement are plain factors and aren't divided
  // by 20, unlike those of a bitmap fill.
  v3.matrix.translate_x = -30;
  v3.has_filters = true;
  v3.filters = {FilterDesc()};
  v3.blend_mode = 3;
  Player m(Concat({LosslessTag(1), BitmapShapeTag(2, 1), PlaceObjectTag(first), ShowFrameTag(),
                   PlaceObjectTag(add_only), ShowFrameTag(), PlaceObjectTag(v3), ShowFrameTag()}));
  ASSERT_TRUE(m.p->Init());
  EXPECT_EQ("1:S#2 mul(0.5,1,2,-1) add(10,20,30,40) {0:I img1}", m.Step());
  // Add terms alone leave the multipliers in force.
  EXPECT_EQ("1:S#2 mul(0.5,1,2,-1) add(44,255,0,255) {0:I img1}", m.Step());
  EXPECT_EQ("1:S#2 xf(2,1.5,0.5,-0.25,-1.5,0) mul(0.5,1,2,-1) add(44,255,0,255) {0:I img1}", m.Step());
}

TEST(SwfPlaybackTest, SpritePlacingItselfStopsAtTheNestingLimit) {
  // Two forms of endless nesting: a sprite that holds itself, and a pair that hold each other. The
  // second would slip past a check that compared a sprite only with its direct parent.
  Bytes self = Concat({PlaceTag(1, 10), ShowFrameTag()});
  Bytes a = Concat({PlaceTag(1, 11), ShowFrameTag()});
  Bytes b = Concat({PlaceTag(1, 10), ShowFrameTag()});
  for (const Bytes& tags : {Concat({SpriteTag(10, 1, self), PlaceTag(1, 10), ShowFrameTag()}),
                            Concat({SpriteTag(10, 1, a), SpriteTag(11, 1, b), PlaceTag(1, 10), ShowFrameTag()})}) {
    RecordingOptions options;
    options.log = false;
    Player m(tags, true, options);
    ASSERT_TRUE(m.p->Init());
    for (int i = 0; i < 5; ++i) m.p->Update(1);
    size_t live = 0;
    for (auto const& node : m.p->nodes) live += node->cleared ? 0 : 1;
    // Each level holds a single sprite, so 32 uncleared nodes are 32 levels. The count is taken
    // after several loops, so nodes left over from an earlier round would push it above 32.
    EXPECT_EQ(32u, live);
    EXPECT_TRUE(m.p->nodes.back()->children.empty() || m.p->nodes.back()->cleared);
  }
}

TEST(SwfPlaybackTest, SpriteFanningOutStopsAtTheLiveCharacterLimit) {
  // A sprite placing itself at two depths would double its tree at every level.
  Bytes twice = Concat({PlaceTag(1, 10), PlaceTag(2, 10), ShowFrameTag()});
  RecordingOptions options;
  options.log = false;
  Player m(Concat({SpriteTag(10, 1, twice), PlaceTag(1, 10), ShowFrameTag()}), true, options);
  ASSERT_TRUE(m.p->Init());
  for (int i = 0; i < 3; ++i) m.p->Update(1);
  EXPECT_EQ(SwfProcessor::kMaxLiveCharacters, m.p->live_characters());
  m.p->Rewind();
  // Rewinding takes the whole tree down and the counter returns to exactly 0, so each character
  // counted when placed was counted off again.
  EXPECT_EQ(0, m.p->live_characters());
}

TEST(SwfPlaybackTest, FrameCountersSaturate) {
  Bytes sprite = Concat({PlaceTag(1, 2, true, 20, 0), ShowFrameTag(), MoveTag(1, 40, 0), ShowFrameTag(),
                         MoveTag(1, 60, 0), ShowFrameTag()});
  Player m(Concat({LosslessTag(1), BitmapShapeTag(2, 1), SpriteTag(10, 3, sprite), PlaceTag(3, 10), ShowFrameTag()}));
  ASSERT_TRUE(m.p->Init());
  m.p->Update(1);
  // 65537 frames do not wrap to 1: the sprite runs to its last frame.
  m.p->UpdateDisplayList(m.p.get(), 0x10001, false);
  EXPECT_EQ("3:P#10 {" + Shape2At(3) + "}", m.p->Dump());

  // A sprite holding its last frame keeps its tag index at the end of its list.
  auto* held = static_cast<SwfCharacter_Sprite*>(m.p->GetCharacterFromDisplayList(3));
  // The sprite has six control tags, three of them ShowFrames. Ten more updates must leave the
  // index at 6, one past the last tag, and not push it further.
  for (int i = 0; i < 10; ++i) held->Update(m.p.get(), 1, true);
  EXPECT_EQ(6, held->tag_index());
  EXPECT_TRUE(held->IsEnd());

  struct {
    unsigned short frames;
    bool stop;
    unsigned short left;
  } shows[] = {{0, true, 0}, {1, true, 1}, {3, false, 2}};
  for (auto const& s : shows) {
    // ShowDisplayList() changes its argument, so it gets a copy. It returns true when the update
    // should stop at this frame: 0 stays 0 and doesn't wrap, 1 stops with 1 left, and 3 goes on
    // with 2.
    unsigned short frames = s.frames;
    EXPECT_EQ(s.stop, m.p->ShowDisplayList(frames)) << s.frames;
    EXPECT_EQ(s.left, frames) << s.frames;
  }
}
