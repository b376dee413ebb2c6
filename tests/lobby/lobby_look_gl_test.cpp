// The lobby drawn: the heart bar's full and empty hearts from the two cuts of one sheet.

#include <gtest/gtest.h>

#include <ctime>

#include "LobbyHarness.h"
#include "lobby/HeartMenuLayer.h"
#include "support/game/LookHarness.h"

namespace zolt::test {
namespace {

class LobbyLookGL : public LookHarness {
protected:
    void TearDown() override {
        ClearPlayerModel();
        LookHarness::TearDown();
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

}  // namespace
}  // namespace zolt::test
