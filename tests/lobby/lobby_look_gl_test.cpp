// The lobby drawn: the heart bar's full and empty hearts from the two cuts of one sheet; a pride
// message's sender name of any bytes; the popups' black dims.

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <vector>

#include "LobbyHarness.h"
#include "lobby/GameReadyLayer.h"
#include "lobby/HeartMenuLayer.h"
#include "lobby/PopupSendHeart.h"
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

// The heart-sending popup and the gasha description darken what lies under them by their dim's
// opacity: the dim is black, not the item's white.
TEST_F(LobbyLookGL, PopupDimsDarkenTheScreenUnderThem) {
    SetPlayer(1000, 0, 0, 5, 0);
    SetFriendsRanking({{2001, 10}, {1000, 5}}, 2);
    struct Case {
        const char* name;
        std::function<void(engine::Scene*)> open;
        int opacity;
    };
    GameReadyLayer* ready = nullptr;
    const std::vector<Case> cases = {
        {"heart popup", [](engine::Scene* scene) { scene->addChild(PopupSendHeart::create()); }, 128},
        {"gasha description", [&](engine::Scene*) { ready->OpenGashaDescPopup(nullptr); }, 160},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Scene* scene = screen();
        if (c.opacity == 160) {
            ready = GameReadyLayer::create();
            ASSERT_NE(ready, nullptr);
            scene->addChild(ready);
        }
        step();
        const Pixel lit = designPixel(20, 20);
        c.open(scene);
        step();
        const Pixel dimmed = designPixel(20, 20);
        const float kept = 1.0f - c.opacity / 255.0f;
        EXPECT_TRUE(near(dimmed,
                         Pixel{static_cast<int>(lit.r * kept), static_cast<int>(lit.g * kept),
                               static_cast<int>(lit.b * kept), dimmed.a},
                         6))
            << int(lit.r) << "," << int(lit.g) << "," << int(lit.b) << " -> " << int(dimmed.r) << ","
            << int(dimmed.g) << "," << int(dimmed.b);
    }
}

}  // namespace
}  // namespace zolt::test
