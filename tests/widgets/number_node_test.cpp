/*
 * Checks the number node from its glyph list to its running counts. The fixture writes digit
 * sheets in which each glyph has its own width, so the tests read the shown text and the positions
 * back from the sprites in the node's batch, without looking at pixels. Counts are driven frame by
 * frame and watched through their scheduled step: while it is scheduled the count runs, and once
 * it is gone the target must be shown. The score sound is a static hook, so a test that sets it
 * counts the calls in a local variable and the teardown clears the hook.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "assets/ImageWriter.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/Texture2D.h"
#include "support/game/DigitFont.h"
#include "support/game/GameHarness.h"
#include "widgets/NumberNode.h"

using namespace zolt::test;

using namespace zolt::assets;

namespace {

// The schedule of this method marks a running count. The selector has to compare equal to the one
// the node schedules, or isScheduled would report false and stepUntilCounted would return 0 frames
// at once.
const engine::ScheduleSelector kCountStep =
    static_cast<engine::ScheduleSelector>(&NumberNode::UpdateNumberAnimation);

class NumberNodeTest : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        // These sheets serve types 0, 1 and 22. A test below needs type 5 to have no sheet, so
        // writing its font here would break that test.
        for (const char* font : {"yellow_56", "white_brown_80", "yellow_orange_49"})
            ASSERT_TRUE(writeDigitFont(resourceDir(), font, distinctWidths(), 56));
    }
    void TearDown() override {
        // The hook outlives a test, while the lambdas set below refer to a local counter that is
        // gone by now. Clearing it first keeps a later sound from writing to that dead local.
        NumberNode::SetScoreSound(nullptr);
        GameHarness::TearDown();
    }

    // Gives the first batch found under the node, or null when no glyphs were built, which is how
    // a missing font shows.
    static engine::SpriteBatchNode* batchOf(NumberNode* node) {
        auto batches = findAll<engine::SpriteBatchNode>(node);
        return batches.empty() ? nullptr : batches[0];
    }

    // The glyphs as text, read from the sprites' widths (see distinctWidths): "1,000".
    static std::string glyphs(NumberNode* node) {
        std::string out;
        engine::SpriteBatchNode* batch = batchOf(node);
        if (!batch) return "<no batch>";
        for (engine::Node* child : batch->getChildren()) {
            const int w = static_cast<int>(static_cast<engine::Sprite*>(child)->getTextureRect().size.width);
            // Undoes distinctWidths: the digit d is 10 + d wide and the separator 6, so a width of
            // 17 reads as 7.
            out += w == 6 ? ',' : static_cast<char>('0' + (w - 10));
        }
        return out;
    }

    // Positions come in the batch's child order, which the layout checks take as the reading
    // order. The node must have drawn its number, since batchOf may not give null here.
    static std::vector<float> glyphX(NumberNode* node) {
        std::vector<float> xs;
        for (engine::Node* child : batchOf(node)->getChildren()) xs.push_back(child->getPositionX());
        return xs;
    }

    // Steps until the count ends (bounded); returns the frames stepped.
    int stepUntilCounted(NumberNode* node, int limit = 2000) {
        int frames = 0;
        // The limit turns a count that never ends into a failed check instead of a hang.
        while (node->isScheduled(kCountStep) && frames < limit) {
            step();
            ++frames;
        }
        EXPECT_FALSE(node->isScheduled(kCountStep)) << "count still running after " << limit << " frames";
        return frames;
    }
};

// Zeros are filled in before the digits are grouped: 1234567 with a minimum of 9 becomes 001234567
// and then 001,234,567. The minimum only lengthens a number, so 123 with a minimum of 2 stays as
// it is, and 0 shows one digit even with a minimum of 0.
TEST_F(NumberNodeTest, GlyphListsFollowSeparatorsAndMinimumDigits) {
    struct Case {
        unsigned number;
        bool separators;
        unsigned minimumDigits;
        const char* shown;
    } cases[] = {
        {0, false, 0, "0"},
        {0, true, 0, "0"},
        {7, true, 0, "7"},
        {999, true, 0, "999"},
        {1000, true, 0, "1,000"},
        {1000, false, 0, "1000"},
        {1000000, true, 0, "1,000,000"},
        {4294967295u, true, 0, "4,294,967,295"},
        {5, false, 2, "05"},
        {1234567, true, 9, "001,234,567"},
        {123, false, 2, "123"},
    };
    for (const Case& c : cases) {
        NumberNode* node = NumberNode::create();
        // Set before the number, so that it is in place when the glyphs are built.
        node->SetMinimumDigit(c.minimumDigits);
        node->SetNumber(NUMBER_TYPE_0, c.number, c.separators);
        EXPECT_EQ(glyphs(node), c.shown) << c.number;
        EXPECT_EQ(node->currentNumber(), c.number);
    }
}

TEST_F(NumberNodeTest, FontTablesNameTheSheets) {
    struct Case {
        NumberType type;
        const char* font;
        int padding;
    } cases[] = {
        {NUMBER_TYPE_0, "yellow_56", 4},          {NUMBER_TYPE_1, "white_brown_80", 3},
        {NUMBER_TYPE_3, "white_22", 0},           {NUMBER_TYPE_10, "yellow_brown_58_2", 2},
        {NUMBER_TYPE_16, "white_22", 2},          {NUMBER_TYPE_22, "yellow_orange_49", -6},
        {NUMBER_TYPE_25, "yellow_orange_49", -6}, {NUMBER_TYPE_27, "orange_53", 1},
        {NUMBER_TYPE_28, "white_21", 1},
    };
    // Types 3 and 16 share a sheet but have paddings of 0 and 2, so the padding depends on the
    // type and cannot be derived from the font name.
    for (const Case& c : cases) {
        EXPECT_STREQ(GetNumberFileName(c.type), c.font) << c.type;
        EXPECT_EQ(GetNumberPaddingSize(c.type), c.padding) << c.type;
    }
    // Outside the table: a font that exists and no padding, never a read past the table.
    EXPECT_STREQ(GetNumberFileName(static_cast<NumberType>(29)), "yellow_56");
    // The lower side of the range, as 29 is the upper one.
    EXPECT_EQ(GetNumberPaddingSize(static_cast<NumberType>(-1)), 0);
}

TEST_F(NumberNodeTest, LayoutPlacesGlyphsAfterPaddingAndCountsImagesTwice) {
    // Negative padding: glyphs overlap and the first starts left of the origin.
    NumberNode* overlap = NumberNode::create(NUMBER_TYPE_22, 120, false);
    // The digits 1, 2 and 0 are 11, 12 and 10 wide. Each glyph starts at the end of the one before
    // plus the padding of -6, which gives x = -6, -1 and 5.
    EXPECT_EQ(glyphX(overlap), (std::vector<float>{-6, -6 + 11 - 6, -6 + 11 - 6 + 12 - 6}));
    // The padding counts once per glyph: 33 less 18 leaves 15, which is also where the last glyph
    // ends (5 + 10).
    EXPECT_EQ(overlap->getContentSize().width, 10 + 12 + 11 - 18);
    EXPECT_EQ(overlap->getContentSize().height, 56);
    // The node's position marks the bottom right corner of its content, so a longer number grows
    // to the left.
    EXPECT_EQ(overlap->getAnchorPoint(), engine::Point(1, 0));

    // Prefix 30 wide, postfix 20 wide, padding 4: both widths enter the size twice.
    writeResource("pre.png", [] {
        auto px = solidPixels(30, 8, {255, 0, 0, 255});
        auto png = encodePng(px, 30, 8);
        return std::string(png.begin(), png.end());
    }());
    writeResource("post.png", [] {
        auto px = solidPixels(20, 8, {0, 0, 255, 255});
        auto png = encodePng(px, 20, 8);
        return std::string(png.begin(), png.end());
    }());
    engine::Sprite* pre = engine::Sprite::create("pre.png");
    engine::Sprite* post = engine::Sprite::create("post.png");
    ASSERT_TRUE(pre && post);
    pre->setPositionY(7);
    NumberNode* framed = NumberNode::create(NUMBER_TYPE_0, 12, false, pre, post);
    EXPECT_TRUE(pre->isVisible());
    EXPECT_EQ(pre->getPosition(), engine::Point(0, 7));  // the caller's y stays
    // The glyphs begin after the prefix and one padding, at x = 34, and the second follows at 34 +
    // 11 + 4 = 49.
    EXPECT_EQ(glyphX(framed), (std::vector<float>{30 + 4, 30 + 4 + 11 + 4}));
    // A padding also separates the last glyph from the postfix: 49 + 12 + 4 = 65.
    EXPECT_EQ(post->getPositionX(), 30 + 4 + 11 + 4 + 12 + 4);
    // The row ends at 65 + 20 = 85, and the second 30 and 20 make it 135. Since the anchor is at
    // the right edge, counting the images once would move what is drawn.
    EXPECT_EQ(framed->getContentSize().width, (30 + 4 + 11 + 4 + 12 + 4 + 20) + 30 + 20);

    // A padding set by the owner replaces the font's.
    NumberNode* padded = NumberNode::create();
    // Has to come before SetNumber, which lays the glyphs out: with 1 in place of the font's 4
    // they stand at x = 1 and 13.
    padded->SetPadding(1);
    padded->SetNumber(NUMBER_TYPE_0, 10, false);
    EXPECT_EQ(glyphX(padded), (std::vector<float>{1, 1 + 11 + 1}));

    // A new image replaces the old one, which leaves the node; one given before a number stays hidden.
    engine::Sprite* first = engine::Sprite::create("pre.png");
    NumberNode* swapped = NumberNode::create(NUMBER_TYPE_0, 1, false, first, nullptr);
    engine::Sprite* other = engine::Sprite::create("post.png");
    // Keeps the old sprite alive through the swap. Leaving the node may drop its last reference,
    // and the parent check would then read a freed object.
    first->retain();
    swapped->SetPrefixImage(other, 0);
    EXPECT_EQ(first->getParent(), nullptr);
    first->release();
    EXPECT_EQ(other->getParent(), swapped);
    EXPECT_FALSE(other->isVisible());
}

TEST_F(NumberNodeTest, NodeWithoutNumberOrFontDrawsNothing) {
    // A node without a number is not the same as one showing 0, which would have a glyph and a
    // width.
    NumberNode* empty = NumberNode::create();
    EXPECT_EQ(empty->getContentSize(), engine::Size(0, 0));
    EXPECT_TRUE(empty->getChildren().empty());

    // A font whose sheet is missing: the number is kept, nothing is drawn, nothing breaks.
    NumberNode* missing = NumberNode::create(NUMBER_TYPE_5, 42, true);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->currentNumber(), 42u);
    EXPECT_EQ(batchOf(missing), nullptr);
    EXPECT_EQ(missing->getContentSize().width, 0);
}

// The cases cover both directions and the ends of the unsigned range. 3000000000 lies above
// 2147483647, so a signed 32-bit value could not hold that target.
TEST_F(NumberNodeTest, CountsEndExactlyOnTheirTarget) {
    engine::Scene* scene = startScene();
    struct Case {
        unsigned from, to;
        float duration;
        const char* shownAtEnd;
    } cases[] = {
        {100, 50, 1.0f, "50"},
        {0, 123456789, 1.0f, "123456789"},  // above 2^24: a float would end at 123456792
        {0, 3000000000u, 1.0f, "3000000000"},
        {4294967295u, 0, 0.5f, "0"},
    };
    for (const Case& c : cases) {
        NumberNode* node = NumberNode::create();
        scene->addChild(node);
        node->SetNumberAnimation(NUMBER_TYPE_0, c.duration, c.from, c.to, false);
        // The start value is shown before the first step runs.
        EXPECT_EQ(node->currentNumber(), c.from);
        ASSERT_TRUE(node->isScheduled(kCountStep));
        // Frames until the value first changes. They are missing from the later count of frames,
        // so the two are added up before the length is checked: about 100 for 1 second asked, 50
        // for 0.5.
        int started = 0;
        while (node->currentNumber() == c.from && started++ < 3) step();
        const unsigned first = node->currentNumber();
        // The first step moves toward the target, never past it.
        if (c.to > c.from) {
            EXPECT_GT(first, c.from);
            EXPECT_LT(first, c.to);
        } else {
            EXPECT_LT(first, c.from);
            EXPECT_GT(first, c.to);
        }
        const int frames = stepUntilCounted(node);
        // A hundredth of the per-second rate per frame: about 100 steps per second asked.
        EXPECT_NEAR(frames + started, 100 * c.duration, 3) << c.to;
        EXPECT_EQ(node->currentNumber(), c.to);
        EXPECT_EQ(glyphs(node), c.shownAtEnd);
    }
}

// A running value kept as a float would never move in the large cases. Near 20000000 floats are 2
// apart, so a step of 1 is rounded away, and near 1000000 they are 0.0625 apart while the step is
// 1 / 200 = 0.005.
TEST_F(NumberNodeTest, SmallCountsAtLargeValuesEndOnTime) {
    engine::Scene* scene = startScene();
    int sounds = 0;
    NumberNode::SetScoreSound([&sounds] { ++sounds; });
    struct Case {
        NumberType type;
        unsigned from, to;
        float duration;
        int frames;  // 100 steps per second asked
        unsigned halfway;
    } cases[] = {
        {NUMBER_TYPE_0, 0, 1, 2.0f, 200, 0},
        {NUMBER_TYPE_0, 1000000, 1000001, 2.0f, 200, 1000000},
        {NUMBER_TYPE_0, 10000000, 10000050, 1.0f, 100, 10000025},
        {NUMBER_TYPE_0, 20000000, 20000100, 1.0f, 100, 20000050},
        {NUMBER_TYPE_1, 9000000, 9000005, 0.2f, 20, 9000002},  // a score count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        // The counter is shared by the cases, whose earlier counts have ended, so it starts from 0
        // for each.
        sounds = 0;
        NumberNode* node = NumberNode::create();
        scene->addChild(node);
        node->SetNumberAnimation(c.type, c.duration, c.from, c.to, false);
        step(c.frames / 2);
        // The fraction is kept between steps but cut off when shown, not rounded. From 9000000 to
        // 9000005 in 20 steps, 10 steps reach 9000002.5 and show 9000002; from 0 to 1, half the
        // steps still show 0.
        EXPECT_EQ(node->currentNumber(), c.halfway);
        // The limit is four times the expected length, so a count that is too slow can still end
        // and report how long it took.
        const int frames = c.frames / 2 + stepUntilCounted(node, 4 * c.frames);
        EXPECT_EQ(frames, c.frames);
        EXPECT_FALSE(node->isScheduled(kCountStep));
        EXPECT_EQ(node->currentNumber(), c.to);
        EXPECT_EQ(glyphs(node), std::to_string(c.to));
        step(3);
        // The sound follows the steps and not the changes of the number: the score case passes 5
        // values but sounds 20 times. The three extra frames above would reveal a sound after the
        // end.
        EXPECT_EQ(sounds, c.type == NUMBER_TYPE_1 ? c.frames : 0);
    }
}

// At 100 steps per second asked, 0.01 gives about one step and 0 gives none, while equal ends
// leave nothing to count. NaN compares false with everything, so a check such as "duration below
// the minimum" alone would not catch it.
TEST_F(NumberNodeTest, ShortOrEmptyCountShowsTheTargetAtOnce) {
    engine::Scene* scene = startScene();
    struct Case {
        float duration;
        unsigned from, to;
    } cases[] = {{0.01f, 0, 500}, {0.0f, 3, 9}, {2.0f, 77, 77}, {std::nanf(""), 1, 2}};
    for (const Case& c : cases) {
        NumberNode* node = NumberNode::create();
        scene->addChild(node);
        node->SetNumberAnimation(NUMBER_TYPE_0, c.duration, c.from, c.to, false);
        EXPECT_EQ(node->currentNumber(), c.to);
        EXPECT_FALSE(node->isScheduled(kCountStep));
    }
}

TEST_F(NumberNodeTest, NewCountReplacesTheRunningOne) {
    engine::Scene* scene = startScene();
    NumberNode* node = NumberNode::create();
    scene->addChild(node);
    node->SetNumberAnimation(NUMBER_TYPE_0, 1.0f, 0, 1000, false);
    // Ten of about 100 steps leave the first count well short of its end.
    step(10);
    node->SetNumberAnimation(NUMBER_TYPE_0, 1.0f, 5000, 4000, false);
    // The second count starts from its own value and not from where the first one stood. It also
    // runs downward, so a leftover of the first would pull the other way.
    EXPECT_EQ(node->currentNumber(), 5000u);
    stepUntilCounted(node);
    EXPECT_EQ(node->currentNumber(), 4000u);
}

TEST_F(NumberNodeTest, ScoreFontSoundsOnEveryStep) {
    engine::Scene* scene = startScene();
    int sounds = 0;
    NumberNode::SetScoreSound([&sounds] { ++sounds; });
    NumberNode* score = NumberNode::create();
    NumberNode* plain = NumberNode::create();
    scene->addChild(score);
    scene->addChild(plain);
    // Runs beside the score for the same time. If this font sounded too, the total would be about
    // twice the frames.
    plain->SetNumberAnimation(NUMBER_TYPE_0, 0.5f, 0, 10, false);
    score->SetNumberAnimation(NUMBER_TYPE_1, 0.5f, 0, 10, false);
    EXPECT_EQ(sounds, 0);  // the first value is shown without a sound
    const int frames = stepUntilCounted(score);
    EXPECT_EQ(sounds, frames);  // the last step included; the other font sounds nothing
    step(5);
    EXPECT_EQ(sounds, frames);
}

}  // namespace
