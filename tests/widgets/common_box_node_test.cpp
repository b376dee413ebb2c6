/*
 * Checks CommonBoxNode, a stretchable box whose type selects an image, its rectangle and the cap
 * insets that mark the part to stretch. The tests first write PNG files of matching sizes, then
 * create boxes and compare the free lookup functions with what the node really shows. They also
 * cover a box created without a type, a change of type and type numbers outside the table.
 */
#include "engine/render/Texture2D.h"
#include "support/game/GameHarness.h"
#include "support/game/NodeLookup.h"
#include "widgets/CommonBoxNode.h"

namespace zolt::test {
namespace {

class CommonBoxNodeTest : public GameHarness {
protected:
    // The five frames at their rectangle sizes.
    void writeFrames() {
        // Each image has the size that the type table gives for its rectangle, so a test has to
        // call this before it creates a box.
        writePng("common_box_layer/default.png", 280, 251);
        writePng("common_box_layer/inner.png", 27, 40);
        writePng("common_box_layer/inner_round.png", 82, 92);
        writePng("common_box_layer/inner_white.png", 52, 50);
        writePng("common_box_layer/inner_all_white.png", 50, 50);
    }
};

void expectRect(const engine::Rect& r, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(r.origin.x, x);
    EXPECT_FLOAT_EQ(r.origin.y, y);
    EXPECT_FLOAT_EQ(r.size.width, w);
    EXPECT_FLOAT_EQ(r.size.height, h);
}

TEST_F(CommonBoxNodeTest, EachTypeBuildsItsFrameStretchedAndCentred) {
    writeFrames();
    // Types are given as plain numbers, which ties each BoxType value to its image. Insets are x,
    // y, width and height of the stretched middle, not four border widths: for type 1, 11 + 6
    // leaves 10 of the 27 pixels as right border.
    struct Case {
        int type;
        const char* file;
        float rect[4];
        float insets[4];
    } cases[] = {
        {0, "common_box_layer/default.png", {0, 0, 280, 251}, {85, 82, 122, 92}},
        {1, "common_box_layer/inner.png", {0, 0, 27, 40}, {11, 14, 6, 16}},
        {2, "common_box_layer/inner_round.png", {0, 0, 82, 92}, {37, 42, 8, 6}},
        {3, "common_box_layer/inner_white.png", {0, 0, 52, 50}, {23, 22, 7, 4}},
        {4, "common_box_layer/inner_all_white.png", {0, 0, 50, 50}, {20, 20, 10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const BoxType type = static_cast<BoxType>(c.type);
        EXPECT_STREQ(GetCommonBoxResName(type), c.file);
        expectRect(GetCommonBoxRect(type), c.rect[0], c.rect[1], c.rect[2], c.rect[3]);
        expectRect(GetCommonBoxCapInsets(type), c.insets[0], c.insets[1], c.insets[2], c.insets[3]);

        // 618 by 663 matches none of the images, so the content size below can only come from
        // these arguments.
        CommonBoxNode* box = CommonBoxNode::create(type, 618, 663);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(imageOf(box), c.file);
        expectRect(box->getTextureRect(), c.rect[0], c.rect[1], c.rect[2], c.rect[3]);
        expectRect(box->getCapInsets(), c.insets[0], c.insets[1], c.insets[2], c.insets[3]);
        EXPECT_FLOAT_EQ(box->getContentSize().width, 618);
        EXPECT_FLOAT_EQ(box->getContentSize().height, 663);
        EXPECT_FLOAT_EQ(box->getAnchorPoint().x, 0.5f);
        EXPECT_FLOAT_EQ(box->getAnchorPoint().y, 0.5f);
        // No position was set, so 320, 480 is where create places a box by itself.
        EXPECT_FLOAT_EQ(box->getPosition().x, 320);
        EXPECT_FLOAT_EQ(box->getPosition().y, 480);
    }
    // The default popup body keeps borders of 85 left, 82 top, 73 right and 77 bottom (image
    // pixels from the top-left).
    const engine::Rect r = GetCommonBoxRect(BOX_TYPE_DEFAULT), in = GetCommonBoxCapInsets(BOX_TYPE_DEFAULT);
    EXPECT_FLOAT_EQ(in.origin.x, 85);
    EXPECT_FLOAT_EQ(in.origin.y, 82);
    // The right border is what the left border and the middle leave over: 280 - 85 - 122 = 73. The
    // bottom one is 251 - 82 - 92 = 77.
    EXPECT_FLOAT_EQ(r.size.width - in.origin.x - in.size.width, 73);
    EXPECT_FLOAT_EQ(r.size.height - in.origin.y - in.size.height, 77);
}

TEST_F(CommonBoxNodeTest, BoxWithoutTypeShowsNothingUntilSetTypeAndCanChangeFrame) {
    writeFrames();
    CommonBoxNode* box = CommonBoxNode::create();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getTexture(), nullptr);
    EXPECT_FLOAT_EQ(box->getPosition().x, 320);
    EXPECT_FLOAT_EQ(box->getPosition().y, 480);

    box->SetType(BOX_TYPE_INNER);
    EXPECT_EQ(imageOf(box), "common_box_layer/inner.png");
    // A second SetType has to replace the insets together with the image; those of the previous
    // type, 11, 14, 6, 16, would stretch the wrong part.
    box->SetType(BOX_TYPE_INNER_ALL_WHITE);
    EXPECT_EQ(imageOf(box), "common_box_layer/inner_all_white.png");
    expectRect(box->getCapInsets(), 20, 20, 10, 10);
}

TEST_F(CommonBoxNodeTest, TypeOutsideTheTableGivesNoImage) {
    writeFrames();
    // -1 and 5 lie directly beside the valid range 0 to 4.
    for (int t : {-1, 5, 1000}) {
        SCOPED_TRACE(t);
        const BoxType type = static_cast<BoxType>(t);
        // Callers must be ready for a null name here, while create still returns a usable node
        // without a texture.
        EXPECT_EQ(GetCommonBoxResName(type), nullptr);
        expectRect(GetCommonBoxRect(type), 0, 0, 0, 0);
        CommonBoxNode* box = CommonBoxNode::create(type, 100, 100);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getTexture(), nullptr);
    }
    // An existing frame stays.
    CommonBoxNode* box = CommonBoxNode::create(BOX_TYPE_INNER_WHITE);
    box->SetType(static_cast<BoxType>(7));
    EXPECT_EQ(imageOf(box), "common_box_layer/inner_white.png");
}

}  // namespace
}  // namespace zolt::test
