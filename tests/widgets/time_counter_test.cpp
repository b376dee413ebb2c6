/*
 * Checks a countdown display: its digits, its colons, the finish image and the finish callback.
 * The fixture builds a counter with a digit font, three images and a counting callback, then puts
 * it into a running scene. SetTime() starts a stopped counter with an immediate tick, which shows
 * the full time and takes one unit off; later ticks follow once per period as step() advances
 * frames. Most tests compare shown(), which turns the visible parts into text, with remaining(),
 * which is one unit ahead of the display after a tick.
 */
#include <gtest/gtest.h>

#include "assets/ImageWriter.h"
#include "engine/actions/ActionInstant.h"
#include "engine/render/Sprite.h"
#include "support/game/DigitFont.h"
#include "support/game/GameHarness.h"
#include "widgets/NumberNode.h"
#include "widgets/TimeCounter.h"

using namespace zolt::test;

using namespace zolt::assets;

namespace {

const engine::ScheduleSelector kTick =
    static_cast<engine::ScheduleSelector>(&TimeCounter::TimeCounterProcess);
// Frames per second at the harness's 1/64 s.
const int kSecond = 64;

class TimeCounterTest : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        ASSERT_TRUE(writeDigitFont(resourceDir(), "gold_37", distinctWidths(), 37));
        auto png = encodePng(solidPixels(4, 4, {255, 255, 255, 255}), 4, 4);
        writeResource("colon.png", std::string(png.begin(), png.end()));
        scene_ = startScene();
        counter_ = TimeCounter::create();
        counter_->SetNumberType(NUMBER_TYPE_5);
        // The three sprites share one picture and are told apart by pointer, since the tests read
        // only their visibility.
        colon_ = engine::Sprite::create("colon.png");
        colon2_ = engine::Sprite::create("colon.png");
        finish_ = engine::Sprite::create("colon.png");
        counter_->SetColonImage(colon_, engine::Point(50, 0));
        counter_->SetColon2Image(colon2_, engine::Point(20, 0));
        counter_->SetCountFinishedImage(finish_, engine::Point(0, 0));
        counter_->SetFinishCallbackFunction(engine::CallFunc::create([this] { ++callbacks_; }));
        scene_->addChild(counter_);
    }

    // What a player sees: "h:mm:ss" or "mm:ss" for the shown groups, "done" for the finish image.
    std::string shown() const {
        // Digits left visible beside the finish image give a different text, so comparing with
        // "done" catches that mix as well.
        if (finish_->isVisible()) return counter_->seconds()->isVisible() ? "done+digits" : "done";
        std::string out;
        if (counter_->hours()->isVisible()) out += std::to_string(counter_->hours()->currentNumber()) + ":";
        // Pads to two digits, so 5 becomes "05". Hours are left unpadded.
        auto two = [](unsigned n) { return (n < 10 ? "0" : "") + std::to_string(n); };
        out += two(counter_->minutes()->currentNumber()) + ":" + two(counter_->seconds()->currentNumber());
        return out;
    }

    engine::Scene* scene_ = nullptr;
    TimeCounter* counter_ = nullptr;
    engine::Sprite* colon_ = nullptr;
    engine::Sprite* colon2_ = nullptr;
    engine::Sprite* finish_ = nullptr;
    int callbacks_ = 0;
};

TEST_F(TimeCounterTest, CountsDownToTheFinishedStateWithoutShowingZero) {
    counter_->SetTime(3);
    EXPECT_TRUE(counter_->isCounting());
    EXPECT_EQ(shown(), "00:03");  // the first tick runs at once
    EXPECT_TRUE(colon_->isVisible());
    EXPECT_FALSE(colon2_->isVisible());
    std::vector<std::string> seen{shown()};
    // Five seconds for a count of three leaves two more in which a repeated callback or a late
    // change would show.
    for (int frame = 0; frame < 5 * kSecond; ++frame) {
        step();
        // Stores changes only, so the list holds the order of displays and not one entry per
        // frame.
        if (seen.back() != shown()) seen.push_back(shown());
        // A display of 00 seconds never reaches a drawn frame.
        EXPECT_FALSE(counter_->seconds()->isVisible() && counter_->seconds()->currentNumber() == 0);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"00:03", "00:02", "00:01", "done"}));
    EXPECT_EQ(callbacks_, 1);
    EXPECT_FALSE(counter_->isCounting());
    EXPECT_FALSE(colon_->isVisible());
    EXPECT_FALSE(counter_->isScheduled(kTick));
    EXPECT_EQ(counter_->remaining(), 0);
}

TEST_F(TimeCounterTest, ShowsHoursAndTheSecondColonOnlyWhileHoursRemain) {
    struct Case {
        int64_t units;
        const char* display;
        bool secondColon;
    } cases[] = {
        {3725, "1:02:05", true}, {3600, "1:00:00", true},   {3599, "59:59", false},
        {59, "00:59", false},    {90061, "25:01:01", true},
    };
    for (const Case& c : cases) {
        // Without the stop, SetTime() would only change the remainder and the display would keep
        // the previous case until the next tick.
        counter_->Stop();
        counter_->SetTime(c.units);
        EXPECT_EQ(shown(), c.display) << c.units;
        EXPECT_EQ(colon2_->isVisible(), c.secondColon) << c.units;
        EXPECT_TRUE(colon_->isVisible());
    }

    // One hour and five seconds: the hours and the second colon go when the count passes 3600.
    counter_->Stop();
    counter_->SetTime(3601);
    EXPECT_EQ(shown(), "1:00:01");
    step(kSecond);
    EXPECT_EQ(shown(), "1:00:00");
    step(kSecond);
    EXPECT_EQ(shown(), "59:59");
    EXPECT_FALSE(colon2_->isVisible());
}

// 100 shows as 01:40 and 3700 is 1:01:40, so minutes and seconds are the same for both. Only
// remaining() tells the new value from the old one.
TEST_F(TimeCounterTest, SetTimeWhileRunningChangesTheRemainderWithoutRestarting) {
    counter_->SetTime(100);
    step(kSecond / 2);
    counter_->SetTime(3700);  // no restart: no tick now, the hours group stays hidden
    EXPECT_EQ(shown(), "01:40");
    EXPECT_EQ(counter_->remaining(), 3700);
    step(kSecond / 2);
    EXPECT_FALSE(counter_->hours()->isVisible());
    EXPECT_EQ(counter_->minutes()->currentNumber(), 1u);  // 3700 is 1:01:40
    EXPECT_EQ(counter_->seconds()->currentNumber(), 40u);
    // The tick due one second after the start used the new value and took one unit from it: the
    // schedule was not restarted.
    EXPECT_EQ(counter_->remaining(), 3699);
}

TEST_F(TimeCounterTest, StartStopAndZeroChangeNothingOutOfTurn) {
    // With no period set, zero and negative times do not start the counter, so it never reaches
    // the finished state.
    counter_->SetTime(0);
    counter_->SetTime(-5);
    EXPECT_FALSE(counter_->isCounting());
    step(3 * kSecond);
    EXPECT_EQ(callbacks_, 0);
    EXPECT_FALSE(finish_->isVisible());

    counter_->Stop();  // stopped: nothing
    counter_->SetTime(10);
    counter_->Start();  // running: no second immediate tick
    // The immediate tick of SetTime(10) leaves 9. A second one from Start() would leave 8.
    EXPECT_EQ(counter_->remaining(), 9);
    counter_->Stop();
    step(3 * kSecond);
    EXPECT_EQ(counter_->remaining(), 9);
    EXPECT_EQ(callbacks_, 0);
}

// Unlike the test above, a zero time after SetUpdatePeriod() does finish, within one period of 60
// x 64 = 3840 frames.
TEST_F(TimeCounterTest, PeriodSetWithoutTimeFinishesOnceAndStops) {
    counter_->SetUpdatePeriod(60);
    counter_->SetTime(0);
    step(60 * kSecond);
    EXPECT_EQ(callbacks_, 1);
    EXPECT_EQ(shown(), "done");
    EXPECT_FALSE(counter_->isScheduled(kTick));
    // 11520 frames of 1/8 s are 1440 s, or 24 further periods in which the callback must stay
    // silent.
    step(3 * 60 * kSecond, 1.0f / 8);
    EXPECT_EQ(callbacks_, 1);
}

TEST_F(TimeCounterTest, LongPeriodCountsOneUnitPerPeriod) {
    counter_->SetUpdatePeriod(60);
    counter_->SetTime(3601);
    EXPECT_EQ(shown(), "1:00:01");
    // The immediate tick took 3601 to 3600. After 59 s nothing more has been taken, and the eight
    // frames that complete the minute bring the next single unit.
    step(59 * 8, 1.0f / 8);
    EXPECT_EQ(counter_->remaining(), 3600);
    step(8, 1.0f / 8);
    EXPECT_EQ(shown(), "1:00:00");
}

TEST_F(TimeCounterTest, CallbackThatRemovesTheCounterIsSafeAndLeavingReleasesIt) {
    int ran = 0;
    counter_->SetFinishCallbackFunction(engine::CallFunc::create([this, &ran] {
        ++ran;
        // Runs inside the counter's own tick, so the counter must survive until that tick returns.
        // counter_ is not used after this.
        counter_->removeFromParentAndCleanup(true);
    }));
    counter_->SetTime(1);
    step(2 * kSecond);
    EXPECT_EQ(ran, 1);

    // A counter that leaves before its end runs nothing later, even when entered again.
    TimeCounter* other = TimeCounter::create();
    other->SetNumberType(NUMBER_TYPE_5);
    int otherRan = 0;
    other->SetFinishCallbackFunction(engine::CallFunc::create([&otherRan] { ++otherRan; }));
    scene_->addChild(other);
    other->SetTime(2);
    // Holds the counter between its two parents. Once the scene has it again, this reference is
    // given back.
    other->retain();
    other->removeFromParentAndCleanup(false);
    scene_->addChild(other);
    other->release();
    other->SetTime(1);
    step(3 * kSecond);
    // Leaving the scene dropped the callback for good, even without cleanup. The remainder of 0
    // shows that the new count still ran down.
    EXPECT_EQ(otherRan, 0);
    EXPECT_EQ(other->remaining(), 0);
}

}  // namespace
