// The list picker drawn: each row an orange bar in a 4-pixel brown frame, its button part as
// orange as the rest of the row.

#include <gtest/gtest.h>

#include "lobby/MyInfoSelectLayer.h"
#include "support/game/LookHarness.h"

namespace zolt::test {
namespace {

class MyInfoLookGL : public LookHarness {};

TEST_F(MyInfoLookGL, PickerRowsAreOrangeInABrownFrame) {
    engine::Scene* scene = screen();
    MyInfoSelectLayer* picker = MyInfoSelectLayer::create();
    ASSERT_NE(picker, nullptr);
    picker->SetType(bi::kMyInfoSelectYearType);
    scene->addChild(picker);
    step();
    dump("my_info_picker");
    // The first row lies at (61, 770) to (579, 830); its middle line at y 800, clear of the text.
    const Pixel orange{255, 179, 85, 255};
    const Pixel brown{164, 74, 46, 255};
    const struct {
        float x;
        Pixel colour;
    } cases[] = {{63, brown}, {311, orange}, {511, orange}, {577, brown}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        const Pixel p = designPixel(c.x, 800);
        EXPECT_TRUE(same(p, c.colour)) << p.r << "," << p.g << "," << p.b;
    }
}

}  // namespace
}  // namespace zolt::test
