#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "support/game/GameHarness.h"
#include "widgets/CommonBoxNode.h"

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

}  // namespace
}  // namespace zolt::test
