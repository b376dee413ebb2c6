// The lobby drawn: the heart bar's full and empty hearts from the two cuts of one sheet; a pride
// message's sender name of any bytes.

#include <gtest/gtest.h>

#include <ctime>

#include "LobbyHarness.h"
#include "lobby/HeartMenuLayer.h"
#include "lobby/PrideMessagePopup.h"
#include "support/game/LookHarness.h"

namespace zolt::test {
namespace {

class LobbyLookGL : public LookHarness {
protected:
    void TearDown() override {
        ClearPlayerModel();
        LookHarness::TearDown();
        TextManager::instance()->Init();
    }
    // A point near the bottom right of heart `position` (1..4) of a bar at the origin, clear of
    // the cut's label and of the next heart.
    Pixel heart(int position) { return designPixel(80 + 70 * (position - 1) + 60, 30 + 8); }
};

TEST_F(LobbyLookGL, TheHeartBarDrawsFullHeartsOverTheEmptyOnes) {
    SetPlayer(1000, 0, 0, 3, static_cast<int64_t>(std::time(nullptr)));
    engine::Scene* scene = screen();
    HeartMenuLayer* bar = HeartMenuLayer::create();
    scene->addChild(bar);
    step();
    const Pixel full = heart(1);
    const Pixel empty = heart(4);  // the fifth lies under the refill countdown
    EXPECT_FALSE(same(full, empty));
    EXPECT_TRUE(same(heart(2), full));
    EXPECT_TRUE(same(heart(3), full));
    dump("heart_bar");

    // Down to one heart: the second and third show empty again.
    UserInfo::instance()->game_info()->set_heart(1);
    bar->LoadHeartNum();
    step();
    EXPECT_TRUE(same(heart(1), full));
    EXPECT_TRUE(same(heart(2), empty));
    EXPECT_TRUE(same(heart(3), empty));
}

// Invalid UTF-8 and an overlong name still draw their glyphs where the name goes.
TEST_F(LobbyLookGL, APrideMessageDrawsASenderNameOfAnyBytes) {
    TextManager::instance()->Init();
    SetPlayer(1000, 0, 0, 5, 0);
    PrideMessage message{2001, 10, 0, 0};
    // The name's place on the screen: the box's origin (60, 320) plus (142, 176).
    const int left = 202, right = 400, bottom = 500, top = 520;
    auto nameArea = [&](const std::string& name) {
        SetFriendsRanking({{2001, 10, name}}, 1);
        engine::Scene* scene = screen();
        PrideMessagePopup* popup = PrideMessagePopup::create(&message);
        EXPECT_NE(popup, nullptr);
        if (popup) scene->addChild(popup);
        step();
        std::vector<Pixel> area;
        for (int y = bottom; y < top; ++y)
            for (int x = left; x < right; ++x)
                area.push_back(designPixel(static_cast<float>(x), static_cast<float>(y)));
        return area;
    };
    // Without a popup, and under its half-black dim.
    screen();
    step();
    const Pixel lit = designPixel(20, 20);
    const std::vector<Pixel> blank = nameArea("");
    const Pixel dimmed = designPixel(20, 20);
    EXPECT_TRUE(near(dimmed, Pixel{lit.r / 2, lit.g / 2, lit.b / 2, dimmed.a}, 6));
    for (const std::string& name : {std::string("\xff\xfe\xc3\x28\x80", 5), std::string(400, 'W')}) {
        SCOPED_TRACE(name.size());
        const std::vector<Pixel> drawn = nameArea(name);
        ASSERT_EQ(drawn.size(), blank.size());
        int changed = 0;
        for (size_t i = 0; i < drawn.size(); ++i) changed += !same(drawn[i], blank[i]);
        EXPECT_GT(changed, 50);
        dump("pride_name");
    }
}

}  // namespace
}  // namespace zolt::test
