#include <gtest/gtest.h>

#include <atomic>

#include "foundation/TimeManager.h"

namespace {

std::atomic<unsigned> g_systemTick{0};
unsigned ReadTestClock() {
    return g_systemTick.load();
}

class TimeManagerTest : public ::testing::Test {
protected:
    void SetUp() override { CTimeManager::SetSystemTickSource(&ReadTestClock); }
    void TearDown() override { CTimeManager::SetSystemTickSource(nullptr); }
};

TEST_F(TimeManagerTest, TickMovesOnlyWithPasses) {
    g_systemTick = 1000;
    CTimeManager clock;
    EXPECT_EQ(1000u, clock.GetTick());
    g_systemTick = 9000;
    EXPECT_EQ(1000u, clock.GetTick());
    EXPECT_EQ(1000u, clock.GetTick());

    // The library's own clock was built at load and is not advanced by anyone in this process.
    CTimeManager* shared = CTimeManager::Get();
    const unsigned before = shared->GetTick();
    g_systemTick = before + 12345;
    EXPECT_EQ(before, shared->GetTick());
}

TEST_F(TimeManagerTest, ResynchronisesOnEveryFiftiethPassAndWraps) {
    g_systemTick = 1000;
    CTimeManager clock;
    g_systemTick = 0xFFFFFFF0u;
    for (unsigned pass = 1; pass < 50; ++pass) {
        clock.ProcessPass();
        ASSERT_EQ(1000u + pass, clock.GetTick()) << "pass " << pass;
        ASSERT_EQ(pass, clock.GetPassCount());
    }
    clock.ProcessPass();
    EXPECT_EQ(0xFFFFFFF0u, clock.GetTick());
    EXPECT_EQ(0u, clock.GetPassCount());

    // Counting on from the new value passes 4,294,967,295 and goes on from 0.
    for (int i = 0; i < 20; ++i) clock.ProcessPass();
    EXPECT_EQ(4u, clock.GetTick());
    EXPECT_EQ(20u, clock.GetTick() - 0xFFFFFFF0u);

    // The next resynchronisation is again the 50th pass after the last one.
    g_systemTick = 77;
    for (int i = 0; i < 29; ++i) clock.ProcessPass();
    EXPECT_EQ(33u, clock.GetTick());
    clock.ProcessPass();
    EXPECT_EQ(77u, clock.GetTick());
}

}  // namespace
