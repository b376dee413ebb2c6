#include <cstdlib>
#include <string>

#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "support/game/GameHarness.h"
#include "widgets/CommonBoxNode.h"
#include "widgets/NumberType.h"

namespace zolt::test {
namespace {

class WidgetResourcesTest : public GameHarness {};

// Every image the widgets name loads from the generated tree, large enough for the rectangles
// cut from it; the box frames are exactly their texture rectangles.
TEST_F(WidgetResourcesTest, EveryWidgetImageIsInTheGeneratedTree) {
    if (!useGeneratedResources()) GTEST_SKIP() << "the generated resource tree was not built";
    struct Case {
        std::string file;
        int minWidth, minHeight;
        bool exact;
    };
    std::vector<Case> cases = {
        {"back_normal.jpg", 640, 960, true},          {"blank.png", 640, 960, true},
        {"common/menu_btn.png", 454, 184, false},     {"common/menu_btn_small.png", 273, 107, false},
        {"header_menu/ui_heart.png", 156, 71, false}, {"loading/msg_network.png", 1, 1, false},
    };
    for (int i = 1; i <= 6; ++i)
        cases.push_back({"loading/tip0" + std::to_string(i) + ".png", 320, 480, true});
    for (int t = 0; t < kBoxTypeCount; ++t) {
        const engine::Rect r = GetCommonBoxRect(static_cast<BoxType>(t));
        cases.push_back({GetCommonBoxResName(static_cast<BoxType>(t)), static_cast<int>(r.size.width),
                         static_cast<int>(r.size.height), true});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(c.file);
        ASSERT_NE(texture, nullptr);
        if (c.exact) {
            EXPECT_EQ(static_cast<int>(texture->getPixelsWide()), c.minWidth);
            EXPECT_EQ(static_cast<int>(texture->getPixelsHigh()), c.minHeight);
        } else {
            EXPECT_GE(static_cast<int>(texture->getPixelsWide()), c.minWidth);
            EXPECT_GE(static_cast<int>(texture->getPixelsHigh()), c.minHeight);
        }
    }
}

// The digit fonts are named at run time, so the walk over the code's literal names misses them:
// every number type's sheet and frame list load, with glyphs 0 to 10 as high as the font's name
// says.
TEST_F(WidgetResourcesTest, EveryNumberTypesFontIsInTheGeneratedTree) {
    if (!useGeneratedResources()) GTEST_SKIP() << "the generated resource tree was not built";
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    for (int t = 0; t < NUMBER_TYPE_COUNT; ++t) {
        const std::string font = GetNumberFileName(static_cast<NumberType>(t));
        SCOPED_TRACE(font);
        ASSERT_TRUE(cache->addSpriteFramesWithFile("number_layer/" + font + ".plist"));
        const float height =
            static_cast<float>(std::atoi(font.substr(font.find_first_of("0123456789")).c_str()));
        for (int g = 0; g <= 10; ++g) {
            const engine::SpriteFrame* frame =
                cache->spriteFrameByName(font + "_" + std::to_string(g) + ".png");
            ASSERT_NE(frame, nullptr) << g;
            EXPECT_FLOAT_EQ(frame->getRect().size.height, height) << g;
        }
    }
}

}  // namespace
}  // namespace zolt::test
