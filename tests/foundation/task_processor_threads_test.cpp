/*
 * Finds out which worker thread ran which task, and whether tasks handed over from several threads
 * run once. Each task stores its thread id in its own slot of a Board and counts its run and its
 * deletion. The tests wait on those counters before they read the slots or let the Board go, since
 * the workers write to it through a plain pointer.
 */
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "foundation/TaskProcessor.h"

namespace {

bool WaitFor(const std::function<bool()>& condition) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        Sleep(1);
    }
    return true;
}

// Records the thread it ran on into its slot; counts runs and deletions.
struct Board {
    std::vector<pthread_t> threads;
    std::atomic<int> runs{0};
    std::atomic<int> deletions{0};
    explicit Board(std::size_t n) : threads(n) {}
};

class ThreadTask : public Task {
public:
    ThreadTask(Board* board, std::size_t slot, Task* next = nullptr)
        : board_(board), slot_(slot), next_(next) {}
    ~ThreadTask() override { ++board_->deletions; }
    Task* Run() override {
        board_->threads[slot_] = pthread_self();
        // Counted after the slot is written, so a test that has seen the full count can read the
        // slots without a race.
        ++board_->runs;
        return next_;
    }

private:
    Board* board_;
    std::size_t slot_;
    Task* next_;
};

TEST(TaskProcessorThreadsTest, TasksGoToTheUnitsInTurnAndChainsStayOnTheirWorker) {
    const std::size_t kUnits = TaskProcessor::UNIT_COUNT;
    // Slots 0..7: a probe pushed to each unit; 8..16: nine tasks handed out; 17: a follow-up.
    Board board(kUnits + 10);
    {
        TaskProcessor pool;
        pool.Init();
        pool.Init();
        ASSERT_EQ(kUnits, pool.GetUnitCount());
        for (std::size_t k = 0; k < kUnits; ++k) pool.GetUnit(k)->PushTask(new ThreadTask(&board, k));

        // Declared after pool, so it is destroyed first when the scope ends; its own destructor
        // takes the deletions from 17 to 18.
        ThreadTask followUp(&board, kUnits + 9);
        pool.Process(new ThreadTask(&board, kUnits, &followUp));
        for (std::size_t i = 1; i < 9; ++i) pool.Process(new ThreadTask(&board, kUnits + i));
        ASSERT_TRUE(WaitFor([&] { return board.runs.load() == static_cast<int>(kUnits + 10); }));
        EXPECT_TRUE(WaitFor([&] { return board.deletions.load() == static_cast<int>(kUnits + 9); }));

        std::vector<int> unitOf;
        for (std::size_t i = kUnits; i < kUnits + 10; ++i) {
            int unit = -1;
            for (std::size_t k = 0; k < kUnits; ++k)
                if (pthread_equal(board.threads[i], board.threads[k])) unit = static_cast<int>(k);
            unitOf.push_back(unit);
        }
        // The ninth task wraps round to unit 0, and the follow-up stays on unit 0 with the task
        // that returned it. The probes went straight to their units and used up no turn.
        EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 0, 0}), unitOf);
        for (std::size_t k = 1; k < kUnits; ++k)
            EXPECT_FALSE(pthread_equal(board.threads[0], board.threads[k]));
    }
    // The follow-up was never the worker's to delete.
    EXPECT_EQ(static_cast<int>(kUnits + 10), board.deletions.load());
}

TEST(TaskProcessorThreadsTest, TasksHandedOverFromManyThreadsRunOnce) {
    TaskProcessor::Get()->Init();
    const int kProducers = 4, kTasks = 250;
    Board board(kProducers * kTasks);
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p)
        producers.emplace_back([&board, p] {
            // Slots do not overlap: producer 3 with i = 249 writes slot 999, the last of 1000.
            for (int i = 0; i < kTasks; ++i) RunTaskDirect(new ThreadTask(&board, p * kTasks + i));
        });
    for (std::thread& t : producers) t.join();
    // Waits for deletions rather than runs, because the destructor is a task's last use of board,
    // which lives on this stack.
    EXPECT_TRUE(WaitFor([&] { return board.deletions.load() == kProducers * kTasks; }));
    EXPECT_EQ(kProducers * kTasks, board.runs.load());
}

}  // namespace
