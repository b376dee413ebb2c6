// The heart bar: hearts, refill countdown and extra count from the model, the used heart's
// flight, the refill at the countdown's end and the heart shop.

#include "DovraLib/src/SwfAni.h"
#include "LobbyHarness.h"
#include "engine/render/Sprite.h"
#include "lobby/HeaderMenuLayer.h"
#include "lobby/HeartMenuLayer.h"
#include "lobby/HeartPurchaseLayer.h"
#include "widgets/NumberNode.h"
#include "widgets/TimeCounter.h"

namespace zolt::test {
namespace {

// Checks the heart bar against hearts and a last refill time placed in the player model. The bar
// has five positions; hearts above five show as an extra count in place of the countdown, and
// below five a countdown of 480 seconds leads to the next heart. Tests change the model and then
// call LoadHeartNum, because the bar takes up changes on a reload, or let time run with play. Time
// has two sources, the wall clock and the frames, and both must advance together for a refill.
class HeartMenuTest : public LobbyHarness {
protected:
    // Seconds of play with the wall clock moving along.
    void play(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            // The wall clock moves one second and then four frames of 0.25 seconds pass, so model
            // time and frame time stay in step.
            setWallTime(static_cast<std::time_t>(clock().wallTime()) + 1);
            step(4, 0.25f);
        }
    }
    // Whether a node of the image shows (it and every ancestor visible).
    bool visible(engine::Node* root, const char* image) {
        // The image may occur more than once below the root; one occurrence with all its ancestors
        // visible is enough.
        for (engine::Node* n : findByImage(root, image)) {
            bool shown = true;
            for (engine::Node* up = n; up && shown; up = up->getParent()) shown = up->isVisible();
            if (shown) return true;
        }
        return false;
    }
};

TEST_F(HeartMenuTest, TheBarShowsTheModelsHeartsTimerAndExtraCount) {
    struct Case {
        int hearts;
        // One heart takes 480 seconds. Refilled 280 seconds ago leaves 480 - 280 = 200. An age of
        // 1000 seconds is two whole hearts, 960, and 40 seconds of the third, leaving 440.
        int64_t refilled_ago;
        bool run_out_shown;
        int full;
        bool counting;
        int64_t remaining;
        int extra;  // 0: no extra count
    } cases[] = {
        {3, 280, true, 3, true, 200, 0},  {5, 0, true, 5, false, 0, 0}, {7, 0, true, 5, false, 0, 2},
        {0, 1000, false, 0, false, 0, 0},  // before the out-of-hearts script: nothing changes
        {0, 1000, true, 2, true, 440, 0},  // two hearts earned meanwhile
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hearts);
        SetPlayer(1000, 0, 0, c.hearts, kStartTime - c.refilled_ago);
        // The flag has to be stored before the tutorial state is loaded, and both before the bar
        // is created, since the bar's hearts depend on it when the player has none.
        engine::UserDefault::getInstance()->setBoolForKey("tuto_energy_run_out", c.run_out_shown);
        Tutorial::instance()->loadTutorialState();
        HeartMenuLayer* bar = show(HeartMenuLayer::create());
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->full_heart_count(), c.full);
        // Hearts fill the positions from 1 upwards without gaps; the positions after the count
        // hold null.
        for (int p = 1; p <= 5; ++p) EXPECT_EQ(bar->full_heart(p) != nullptr, p <= c.full) << p;
        EXPECT_EQ(bar->timer()->isCounting(), c.counting);
        if (c.counting) {
            // The remaining time is split for the two numbers: 200 seconds show as 3 and 20, 440
            // as 7 and 20.
            EXPECT_EQ(bar->timer()->minutes()->currentNumber(), static_cast<unsigned>(c.remaining / 60));
            EXPECT_EQ(bar->timer()->seconds()->currentNumber(), static_cast<unsigned>(c.remaining % 60));
        }
        // The full image belongs to exactly five hearts. With seven, the extra count takes over
        // and both the countdown and the purchase button are hidden.
        EXPECT_EQ(visible(bar, "header_menu/heart_max.png"), c.hearts == 5);
        EXPECT_EQ(bar->extra_number() != nullptr, c.extra > 0);
        if (c.extra > 0) {
            EXPECT_EQ(bar->extra_number()->currentNumber(), static_cast<unsigned>(c.extra));
            EXPECT_FALSE(bar->timer()->isVisible());
            EXPECT_FALSE(visible(bar, "header_menu/btn_heart_purchase.png"));
        }
        bar->removeFromParent();
    }
}

TEST_F(HeartMenuTest, ARefreshDropsTheHeartsAboveTheCountAndTheCountdownRefills) {
    SetPlayer(1000, 0, 0, 5, 0);
    HeartMenuLayer* bar = show(HeartMenuLayer::create());
    engine::Sprite* second = bar->full_heart(2);
    engine::Sprite* fifth = bar->full_heart(5);
    ASSERT_NE(fifth, nullptr);
    // The refresh drops this sprite from the bar; the reference keeps it valid so that its missing
    // parent can be checked.
    fifth->retain();
    UserInfo::instance()->game_info()->set_heart(2);
    UserInfo::instance()->game_info()->set_last_energy_inc_time(kStartTime - 280);
    bar->LoadHeartNum();
    EXPECT_EQ(bar->full_heart_count(), 2);
    // Hearts that remain keep their sprite, they are not rebuilt on a refresh.
    EXPECT_EQ(bar->full_heart(2), second);
    EXPECT_EQ(fifth->getParent(), nullptr);
    fifth->release();
    EXPECT_TRUE(bar->timer()->isCounting());

    // At the countdown's end the third heart shows and the next countdown starts.
    play(199);
    EXPECT_EQ(bar->full_heart_count(), 2);
    play(2);
    EXPECT_EQ(bar->full_heart_count(), 3);
    EXPECT_EQ(UserInfo::instance()->game_info()->heart(), 3);
    EXPECT_TRUE(bar->timer()->isCounting());
    // A new countdown starts at 480; the margin of 5 allows for the second or so already played
    // since the refill.
    EXPECT_GE(bar->timer()->remaining(), 475);
}

TEST_F(HeartMenuTest, AFullBoxStopsTheCountdownBeforeShowingItsFullImage) {
    SetPlayer(1000, 0, 0, 3, kStartTime - 100);
    HeartMenuLayer* bar = show(HeartMenuLayer::create());
    ASSERT_TRUE(bar->timer()->isCounting());
    // The model becomes full while the countdown still runs, so the reload has to stop it.
    UserInfo::instance()->game_info()->set_heart(5);
    bar->LoadHeartNum();
    EXPECT_FALSE(bar->timer()->isCounting());
    // A countdown left running would bring its digits back within these seconds.
    play(3);
    EXPECT_TRUE(visible(bar, "header_menu/heart_max.png"));
    EXPECT_FALSE(bar->timer()->minutes()->isVisible());

    // The same from the extra count going.
    UserInfo::instance()->game_info()->set_heart(7);
    bar->LoadHeartNum();
    UserInfo::instance()->game_info()->set_heart(5);
    bar->LoadHeartNum();
    EXPECT_EQ(bar->extra_number(), nullptr);
    EXPECT_TRUE(bar->timer()->isVisible());
    EXPECT_TRUE(visible(bar, "header_menu/heart_max.png"));
}

TEST_F(HeartMenuTest, TheRefillCountdownNeverStartsAtZeroOrLess) {
    SetPlayer(1000, 0, 0, 3, kStartTime);
    HeartMenuLayer* bar = show(HeartMenuLayer::create());
    for (int64_t seconds : {0, -30}) {
        // Creating the bar with three hearts already started a countdown. It is stopped first so
        // that the check below sees the one started here.
        bar->timer()->Stop();
        bar->StartheartTimer(seconds);
        EXPECT_TRUE(bar->timer()->isCounting());
    }
}

TEST_F(HeartMenuTest, TheUsedHeartFliesToTheStartButtonAndBursts) {
    struct Case {
        // With 5 loaded the fifth heart leaves and a full 480 second countdown begins. With 7 the
        // extra count drops from 2 to 1 and the five positions stay filled. With 2 loaded,
        // position 4 is empty and nothing can fly.
        int loaded;
        int used;
        bool flies;
        int extra_after;
        int64_t timer_after;  // -1: not checked
    } cases[] = {
        {5, 5, true, 0, 480}, {7, 7, true, 1, -1}, {2, 4, false, 0, -1},  // no heart at position 4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.used);
        SetPlayer(1000, 0, 0, c.loaded, c.loaded >= 5 ? 0 : kStartTime);
        engine::Scene* scene = startScene();
        HeartMenuLayer* bar = HeartMenuLayer::create();
        scene->addChild(bar);
        bar->SetPositionY(700);
        step();
        // Drops the effects played so far, so that those found after the flight come from the used
        // heart.
        takePlayedEffects();
        const size_t before = findAll<engine::Sprite>(bar).size();
        bar->UseheartAnimation(c.used);
        if (c.used <= 5) {
            // The position is empty as soon as the flight starts, not when the heart arrives.
            EXPECT_EQ(bar->full_heart(c.used), nullptr);
        }
        if (c.extra_after > 0) {
            ASSERT_NE(bar->extra_number(), nullptr);
            EXPECT_EQ(bar->extra_number()->currentNumber(), static_cast<unsigned>(c.extra_after));
        }
        if (c.timer_after >= 0) {  // 08:00 shows
            EXPECT_EQ(bar->timer()->minutes()->currentNumber(), static_cast<unsigned>(c.timer_after / 60));
            EXPECT_EQ(bar->timer()->seconds()->currentNumber(), 0u);
        }
        step(64);  // past the 0.8 s flight
        std::vector<SwfAni*> bursts = findAll<SwfAni>(bar);
        EXPECT_EQ(bursts.size(), c.flies ? 1u : 0u);
        if (c.flies) {
            // The burst sits on the start button: (308, 32) of the bar, in a container at 700.
            EXPECT_FLOAT_EQ(bursts[0]->getPositionX(), 308);
            EXPECT_FLOAT_EQ(bursts[0]->getPositionY(), 32 - 700);
            EXPECT_FALSE(takePlayedEffects().empty());
        } else {
            // The sprite count is unchanged, so a heart that could not fly leaves nothing behind
            // on the bar.
            EXPECT_EQ(findAll<engine::Sprite>(bar).size(), before);
        }
    }
}

TEST_F(HeartMenuTest, LeavingEmptiesTheHeartMap) {
    SetPlayer(1000, 0, 0, 4, kStartTime);
    HeartMenuLayer* bar = show(HeartMenuLayer::create());
    // The reference keeps the bar alive past its removal: the map has to be emptied on leaving,
    // not just by destruction.
    bar->retain();
    EXPECT_EQ(bar->full_heart_count(), 4);
    bar->removeFromParent();
    EXPECT_EQ(bar->full_heart_count(), 0);
    bar->release();
}

TEST_F(HeartMenuTest, TheShopOpensOverTheParentViewWithTheScreensHeaderAndClosesBack) {
    SetPlayer(1000, 0, 0, 4, kStartTime);
    engine::Scene* scene = startScene();
    engine::Layer* screen = engine::Layer::create();
    scene->addChild(screen);
    engine::Node* view = engine::Node::create();
    screen->addChild(view);
    HeaderMenuLayer* header = HeaderMenuLayer::create();
    screen->addChild(header);
    // The screen carries its header as user data; the shop must end up with this same header
    // instead of one of its own.
    screen->setUserData(header);
    HeartMenuLayer* bar = HeartMenuLayer::create();
    view->addChild(bar);
    engine::Node* other = engine::Node::create();
    view->addChild(other);
    step();

    // Without a parent view nothing opens.
    bar->HeartPurchasePopupOpen(nullptr);
    EXPECT_EQ(bar->purchase_popup(), nullptr);
    EXPECT_TRUE(findAll<HeartPurchaseLayer>(scene).empty());

    bar->SetParentView(view);
    bar->HeartPurchasePopupOpen(nullptr);
    HeartPurchaseLayer* shop = bar->purchase_popup();
    ASSERT_NE(shop, nullptr);
    // The shop goes on the screen, beside the view, because the view's children are hidden one by
    // one while it is open.
    EXPECT_EQ(shop->getParent(), screen);
    EXPECT_EQ(shop->header_menu(), header);
    EXPECT_FALSE(other->isVisible());
    EXPECT_FALSE(bar->isVisible());

    // The hearts change while the shop is open, from 4 to 5, and closing it has to reload the bar.
    UserInfo::instance()->game_info()->set_heart(5);
    shop->PopupClose(nullptr);
    EXPECT_TRUE(other->isVisible());
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->purchase_popup(), nullptr);
    EXPECT_TRUE(findAll<HeartPurchaseLayer>(scene).empty());
    EXPECT_EQ(bar->full_heart_count(), 5);  // reloaded

    // The parent view is still set here, so the disabled state alone keeps the shop from opening.
    bar->SetPopupDisable();
    bar->HeartPurchasePopupOpen(nullptr);
    EXPECT_EQ(bar->purchase_popup(), nullptr);
}

}  // namespace
}  // namespace zolt::test
