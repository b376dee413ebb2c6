#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "foundation/Singleton.h"
#include "foundation/Thread.h"

namespace {

using Clock = std::chrono::steady_clock;

// Polls a condition for at most five seconds.
bool WaitFor(const std::function<bool()>& condition) {
    Clock::time_point until = Clock::now() + std::chrono::seconds(5);
    while (!condition()) {
        if (Clock::now() > until) return false;
        Sleep(1);
    }
    return true;
}

// What a worker reports; kept outside the worker object so that it can be read after the
// object is gone.
struct WorkerLog {
    std::atomic<int> entries{0};
    std::atomic<int> exits{0};
    std::atomic<int> passes{0};
    std::atomic<int> sawStopped{0};  // a WorkLoop that found the flag clear on its first test
};

class Worker : public CThread {
public:
    explicit Worker(WorkerLog* log) : log_(log) {}
    ~Worker() override { Terminate(); }
    void WorkLoop() override {
        if (!IsRunning()) ++log_->sawStopped;
        ++log_->entries;
        while (IsRunning()) {
            ++log_->passes;
            Sleep(1);
        }
        ++log_->exits;
    }

private:
    WorkerLog* log_;
};

TEST(ThreadTest, SecondStartIsIgnoredAndTerminateJoinsOnce) {
    WorkerLog log;
    Worker worker(&log);
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_EQ(-1, worker.Terminate());

    EXPECT_TRUE(worker.StartThread());
    EXPECT_FALSE(worker.StartThread());
    EXPECT_TRUE(worker.IsRunning());
    ASSERT_TRUE(WaitFor([&] { return log.passes.load() > 0; }));

    EXPECT_EQ(0, worker.Terminate());
    EXPECT_EQ(1, log.exits.load());  // joined: the loop has returned
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_EQ(-1, worker.Terminate());
    EXPECT_EQ(1, log.entries.load());  // only one thread ever ran
    EXPECT_EQ(0, log.sawStopped.load());
}

TEST(ThreadTest, RestartsAfterTerminateAndSeesTheFlagFromItsFirstTest) {
    WorkerLog log;
    Worker worker(&log);
    for (int round = 1; round <= 20; ++round) {
        ASSERT_TRUE(worker.StartThread());
        ASSERT_TRUE(WaitFor([&] { return log.entries.load() == round; }));
        EXPECT_EQ(0, worker.Terminate());
        EXPECT_EQ(round, log.exits.load());
    }
    // The flag was set before each new thread ran.
    EXPECT_EQ(0, log.sawStopped.load());
}

// Has no destructor of its own that stops the thread. Its loop reaches nothing of its own
// object but the running flag, so it may finish while only the base part is left.
class CarelessWorker : public CThread {
public:
    static WorkerLog* log;
    void WorkLoop() override {
        ++log->entries;
        while (IsRunning()) Sleep(1);
        ++log->exits;
    }
};
WorkerLog* CarelessWorker::log = nullptr;

TEST(ThreadTest, DestroyingARunningThreadObjectStopsAndJoinsIt) {
    WorkerLog log;
    CarelessWorker::log = &log;
    CThread* worker = new CarelessWorker();
    ASSERT_TRUE(worker->StartThread());
    ASSERT_TRUE(WaitFor([&] { return log.entries.load() == 1; }));
    delete worker;
    // The worker did not outlive its object (the sanitizer build would see a use after free).
    EXPECT_EQ(1, log.exits.load());
}

// Stops itself from inside its loop, so the join of its own thread fails.
class SelfStoppingWorker : public CThread {
public:
    explicit SelfStoppingWorker(WorkerLog* log) : log_(log) {}
    ~SelfStoppingWorker() override { Terminate(); }
    void WorkLoop() override {
        ++log_->entries;
        if (log_->entries.load() == 1) {
            result = Terminate();
            stoppedInside = !IsRunning();
        } else {
            while (IsRunning()) Sleep(1);
        }
        ++log_->exits;
    }
    std::atomic<int> result{-2};
    std::atomic<bool> stoppedInside{false};

private:
    WorkerLog* log_;
};

TEST(ThreadTest, FailedJoinIsPrintedAndLeavesTheObjectStopped) {
    WorkerLog log;
    SelfStoppingWorker worker(&log);
    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(worker.StartThread());
    ASSERT_TRUE(WaitFor([&] { return log.exits.load() == 1; }));
    const std::string out = ::testing::internal::GetCapturedStdout();

    char expected[64];
    std::snprintf(expected, sizeof expected, "pthread_join error : %d, %d, %d %d\n", EDEADLK, 0, 3, 22);
    EXPECT_EQ(expected, out);
    EXPECT_EQ(0, worker.result.load());
    EXPECT_TRUE(worker.stoppedInside.load());
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_EQ(-1, worker.Terminate());

    // Stopped, so it can be started again (the first thread was let go, not left unjoined).
    ASSERT_TRUE(worker.StartThread());
    ASSERT_TRUE(WaitFor([&] { return log.entries.load() == 2; }));
    EXPECT_EQ(0, worker.Terminate());
    EXPECT_EQ(2, log.exits.load());
}

class LoadTimeWorker : public CThread, public CSingleton<LoadTimeWorker> {
public:
    void WorkLoop() override { entered = true; }
    std::atomic<bool> entered{false};
};

TEST(ThreadTest, ThreadSingletonBuiltAtLoadStartsNoThread) {
    Sleep(5);
    EXPECT_FALSE(LoadTimeWorker::Get()->IsRunning());
    EXPECT_FALSE(LoadTimeWorker::Get()->entered.load());
}

TEST(SleepTest, WaitsAtLeastTheGivenTime) {
    struct Case {
        int ms;
    };
    const Case cases[] = {{0}, {20}, {1000}, {1250}};
    for (const Case& c : cases) {
        Clock::time_point start = Clock::now();
        Sleep(c.ms);
        auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        EXPECT_GE(elapsed, c.ms - 1) << c.ms;
        // Generous upper bound: only to show the call returns rather than measure it.
        EXPECT_LT(elapsed, c.ms + 1000) << c.ms;
    }
}

}  // namespace
