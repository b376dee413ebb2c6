/*
 * Checks a text field with real rendering: its cursor, its placeholder, and the stars and cover
 * that hide a password. The fixture writes a white image and starts a scene, and addField() places
 * a field at a known spot. The tests then attach the field to text input, type through input(),
 * and step a frame before reading positions or pixels.
 */
#include <gtest/gtest.h>

#include "engine/input/IMEDispatcher.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "support/render/GLHarness.h"
#include "widgets/CommonTextField.h"

using namespace zolt::test;

namespace {

class TextFieldGL : public GLHarness {
protected:
    void SetUp() override {
        GLHarness::SetUp();
        auto png = encodePng(solidPixels(8, 8, {255, 255, 255, 255}), 8, 8);
        writeResource("blank.png", std::string(png.begin(), png.end()));
        scene_ = startScene();
    }

    CommonTextField* addField(const char* placeholder) {
        CommonTextField* field = CommonTextField::textFieldWithPlaceHolder(placeholder, "", 40);
        // EXPECT is used because a fatal ASSERT cannot appear in a function that returns a value.
        EXPECT_NE(field, nullptr);
        field->makeCursor(40);
        // With a zero anchor the field's lower left corner is at (100, 500), where the pixel grid
        // of the password test starts.
        field->setAnchorPoint(engine::Point(0, 0));
        field->setPosition(engine::Point(100, 500));
        scene_->addChild(field);
        return field;
    }

    engine::Scene* scene_ = nullptr;
};

TEST_F(TextFieldGL, CursorFollowsTheTextWhileEditingAndPlaceholderGoesForGood) {
    CommonTextField* field = addField("your name");
    step();
    EXPECT_FALSE(field->cursor()->isVisible());
    EXPECT_EQ(field->getPlaceHolder(), "your name");
    EXPECT_GT(field->getTextDimensions(), 0);  // the placeholder is drawn

    field->attachWithIME();
    EXPECT_TRUE(field->cursor()->isVisible());
    // Attaching clears the placeholder, and the checks at the end show that detaching with an
    // empty text does not bring it back.
    EXPECT_EQ(field->getPlaceHolder(), "");
    input().insertText("ab");
    step();
    EXPECT_EQ(field->getString(), "ab");
    EXPECT_GT(field->getTextDimensions(), 0);
    EXPECT_EQ(field->cursor()->getPositionX(), field->getTextDimensions());
    EXPECT_EQ(field->cursor()->getColor(), engine::Color3B(166, 166, 166));
    // It blinks: out over a quarter second, back in over the next.
    int lowest = 255, highest = 0;
    for (int frame = 0; frame < 32; ++frame) {
        step();
        lowest = std::min<int>(lowest, field->cursor()->getOpacity());
        highest = std::max<int>(highest, field->cursor()->getOpacity());
    }
    // With 16 frames to a fade, one frame changes the opacity by about 16 (255 / 16), so the
    // sampled extremes may miss 0 and 255 by that much.
    EXPECT_LT(lowest, 20);
    EXPECT_GT(highest, 235);

    input().deleteBackward();
    input().deleteBackward();
    step();
    field->detachWithIME();
    step();
    EXPECT_FALSE(field->cursor()->isVisible());
    EXPECT_EQ(field->getPlaceHolder(), "");
    EXPECT_EQ(field->getTextDimensions(), 0);  // nothing shown after a detach with an empty text
    EXPECT_FALSE(field->isPassword());
    EXPECT_EQ(field->starLabel()->getString(), "");
}

TEST_F(TextFieldGL, PasswordShowsStarsOverACoverThatHidesTheText) {
    CommonTextField* field = addField("");
    // Red text makes a leak easy to tell from the white cover and the black stars.
    field->setColor(engine::Color3B(255, 0, 0));
    field->setPassword(true);
    field->attachWithIME();
    step();
    EXPECT_EQ(field->starLabel()->getString(), "");
    EXPECT_EQ(field->cover()->getTextureRect().size.width, 0);

    input().insertText("WWW");
    step();
    EXPECT_EQ(field->starLabel()->getString(), "***");
    const float width = field->getTextDimensions();
    // Guards the pixel scan below, which would pass over too few points, or none, if the text were
    // very narrow.
    ASSERT_GT(width, 30);
    EXPECT_EQ(field->cover()->getTextureRect(), engine::Rect(0, 0, width, 40));
    // Inside the text's box only the white cover and the black stars show, never the red text.
    const float height = field->getContentSize().height;
    int white = 0;
    // Samples every second pixel, 1 px in from the edges and no higher than the 40 px cover. The
    // cursor stands at the end of the text, outside this grid.
    for (float y = 500 + 1; y < 500 + std::min(height, 40.0f) - 1; y += 2) {
        for (float x = 100 + 1; x < 100 + width - 1; x += 2) {
            const Pixel p = designPixel(x, y);
            // White, black and the greys between have equal red and green and pass; pure red, 255
            // against 0, fails. The 16 allows for small colour differences.
            EXPECT_LE(p.r, p.g + 16) << x << "," << y;
            if (p.r > 240 && p.g > 240 && p.b > 240) ++white;
        }
    }
    EXPECT_GT(white, 0);
    // Detached, the cover and the stars still follow the text.
    field->detachWithIME();
    input().insertText("x");  // not attached: ignored
    step();
    EXPECT_EQ(field->starLabel()->getString(), "***");
}

}  // namespace
