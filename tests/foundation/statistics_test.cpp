#include "foundation/Statistics.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/TimeManager.h"

namespace {

// Drives the library's tick clock by hand: a system clock that moves with the tick, so that the
// resynchronisation every 50 passes changes nothing.
std::atomic<unsigned> g_systemTick{0};
unsigned ReadTestClock() {
    return g_systemTick.load();
}

class ManualTick {
public:
    ManualTick() {
        g_systemTick = CTimeManager::Get()->GetTick();
        CTimeManager::SetSystemTickSource(&ReadTestClock);
    }
    ~ManualTick() { CTimeManager::SetSystemTickSource(nullptr); }

    static void Advance(unsigned ms) {
        for (unsigned i = 0; i < ms; ++i) {
            ++g_systemTick;
            CTimeManager::Get()->ProcessPass();
        }
    }
    // Moves the tick to `tick` at the next resynchronisation.
    static void JumpTo(unsigned tick) {
        g_systemTick = tick;
        do {
            CTimeManager::Get()->ProcessPass();
        } while (CTimeManager::Get()->GetPassCount() != 0);
    }
};

// An item that counts its flushes and may run a hook inside the flush.
class CountingItem : public StatisticsItemInterface {
public:
    CountingItem(unsigned term, std::vector<std::string>* log, std::string name)
        : StatisticsItemInterface(term), log_(log), name_(std::move(name)) {}
    void Flush() override {
        ++flushes;
        if (log_ != nullptr) log_->push_back(name_);
        if (onFlush != nullptr) onFlush();
    }
    void Update(CVariableArg&) override {}
    void UpdateWithNoLock(CVariableArg&) override {}

    int flushes = 0;
    void (*onFlush)() = nullptr;

private:
    std::vector<std::string>* log_;
    std::string name_;
};

// A statistic of the tests: every Update call's values, in order.
typedef std::vector<std::vector<unsigned>> SampleList;
const StatisticsTag<SampleList> kSamplesTag{};
std::vector<SampleList> g_flushedSamples;

void ReadAllSamples(CVariableArg& args, SampleList& value) {
    std::vector<unsigned> one;
    for (unsigned i = 0; i < args.GetCount(); ++i) one.push_back(args.GetValue<unsigned>());
    // Reading past the values gives 0.
    one.push_back(args.GetValue<unsigned>() + 100);
    value.push_back(one);
}
void TakeSamples(SampleList& value) {
    g_flushedSamples.push_back(value);
    value.clear();
}

TEST(StatisticsTest, UpdatesReachTheItemOnlyAfterCreateWithTheirCountedValues) {
    typedef Statistics<&kSamplesTag> Samples;
    Samples::Update(2, 5u, 6u);
    EXPECT_EQ(nullptr, Samples::Get()->GetItem());

    const std::size_t registered = StatisticsManager::Get()->GetItemCount();
    ASSERT_TRUE(Samples::Create(30000, &ReadAllSamples, &TakeSamples));
    StatisticsItemInterface* item = Samples::Get()->GetItem();
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(30000u, item->GetFlushTermTick());
    EXPECT_EQ(registered + 1, StatisticsManager::Get()->GetItemCount());
    // A second Create keeps the first item.
    EXPECT_FALSE(Samples::Create(10, nullptr, nullptr));
    EXPECT_EQ(item, Samples::Get()->GetItem());
    EXPECT_EQ(registered + 1, StatisticsManager::Get()->GetItemCount());

    Samples::Update(3, 10u, 20, static_cast<unsigned short>(30));
    Samples::Update(0);
    Samples::Update(2, 1u, 2u, 3u);  // only the counted values
    Samples::Update(5, 9u);          // never more than were passed
    item->Flush();
    item->Flush();
    const std::vector<SampleList> expected = {
        {{10, 20, 30, 100}, {100}, {1, 2, 100}, {9, 100}},
        {},
    };
    EXPECT_EQ(expected, g_flushedSamples);
}

TEST(StatisticsManagerTest, FlushesOnceTheAccumulatedTimeExceedsTheTerm) {
    StatisticsManager manager;
    CountingItem item(30000, nullptr, "");
    manager.Register(item);
    for (int pass = 1; pass <= 30000; ++pass) manager.ProcessStatisticsItems(1);
    EXPECT_EQ(0, item.flushes);
    manager.ProcessStatisticsItems(1);  // 30,001 ms
    EXPECT_EQ(1, item.flushes);
    // The accumulated time restarts from 0.
    for (int pass = 1; pass <= 30000; ++pass) manager.ProcessStatisticsItems(1);
    EXPECT_EQ(1, item.flushes);
    manager.ProcessStatisticsItems(1);
    EXPECT_EQ(2, item.flushes);
    manager.ProcessStatisticsItems(30001);
    EXPECT_EQ(3, item.flushes);
}

TEST(StatisticsManagerTest, FlushesInRegistrationOrderAndForgetsUnregisteredItems) {
    std::vector<std::string> log;
    StatisticsManager manager;
    CountingItem a(5, &log, "a"), b(2, &log, "b"), zero(0, &log, "0");
    manager.Register(a);
    manager.Register(b);
    manager.Register(zero);
    manager.ProcessStatisticsItems(0);  // a term of 0 needs time to pass too
    manager.ProcessStatisticsItems(3);
    manager.ProcessStatisticsItems(3);
    EXPECT_EQ((std::vector<std::string>{"b", "0", "a", "b", "0"}), log);

    manager.Unregister(a);
    EXPECT_EQ(2u, manager.GetItemCount());
    log.clear();
    manager.ProcessStatisticsItems(100);
    EXPECT_EQ((std::vector<std::string>{"b", "0"}), log);
}

// The tick added by a flush, as a slow flush would.
void SpendFiveTicks() {
    ManualTick::Advance(5);
}

TEST(StatisticsManagerTest, PassesMeasureTimeOnTheTickClockWithoutTheFlushes) {
    ManualTick tick;
    StatisticsManager manager;
    CountingItem item(30000, nullptr, "");
    item.onFlush = &SpendFiveTicks;
    manager.Register(item);

    // A tick that does not advance flushes nothing.
    for (int pass = 0; pass < 40000; ++pass) manager.ProcessPass();
    EXPECT_EQ(0, item.flushes);

    int pass = 0;
    while (item.flushes == 0 && pass < 40000) {
        ManualTick::Advance(1);
        manager.ProcessPass();
        ++pass;
    }
    EXPECT_EQ(30001, pass);
    // The five ticks spent flushing do not count towards the next term.
    pass = 0;
    while (item.flushes == 1 && pass < 40000) {
        ManualTick::Advance(1);
        manager.ProcessPass();
        ++pass;
    }
    EXPECT_EQ(30001, pass);
}

// What the packet statistics received, recorded by test update functions.
std::vector<std::tuple<unsigned, unsigned, unsigned>> g_timed, g_slow;

void RecordTime(CVariableArg& args, TimePerPacketValue&) {
    const unsigned elapsed = args.GetValue<unsigned>(), category = args.GetValue<unsigned>();
    g_timed.emplace_back(elapsed, category, args.GetValue<unsigned>());
}
void RecordSlow(CVariableArg& args, SlowPacketValue&) {
    const unsigned elapsed = args.GetValue<unsigned>(), category = args.GetValue<unsigned>();
    g_slow.emplace_back(elapsed, category, args.GetValue<unsigned>());
}

TEST(TimeStatisticsTest, FeedsTimePerPacketAlwaysAndSlowPacketFromTwoTicks) {
    ManualTick tick;
    { TimeStatistics before(1, 1); }  // before Create: nothing to feed
    ASSERT_TRUE(Statistics<&TIME_PER_PACKET>::Create(30000, &RecordTime, nullptr));
    ASSERT_TRUE(Statistics<&SLOW_PACKET>::Create(30000, &RecordSlow, nullptr));

    struct Case {
        unsigned startTick;
        unsigned elapsed;
        bool slow;
    };
    const Case cases[] = {
        {1000, 0, false},        {1000, 1, false},       {1000, 2, true},
        {1000, 7, true},         {0xFFFFFFFEu, 3, true},  // across the tick's wrap
        {0xFFFFFFFFu, 1, false},
    };
    std::vector<std::tuple<unsigned, unsigned, unsigned>> timed, slow;
    unsigned command = 0;
    for (const Case& c : cases) {
        ManualTick::JumpTo(c.startTick);
        {
            TimeStatistics measure(4, ++command);
            ManualTick::Advance(c.elapsed);
        }
        timed.emplace_back(c.elapsed, 4, command);
        if (c.slow) slow.emplace_back(c.elapsed, 4, command);
    }
    EXPECT_EQ(timed, g_timed);
    EXPECT_EQ(slow, g_slow);
}

}  // namespace
