/*
 * Runs a task unit by hand on the test's own thread, so that the order of runs and deletions can
 * be compared exactly. Tasks write their names into a TaskLog when they run and again when they
 * are destroyed, so a log has to outlive its tasks. The last test looks at the shared singletons
 * and expects them to be idle.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/Statistics.h"
#include "foundation/TaskProcessor.h"
#include "foundation/TimeManager.h"

namespace {

struct TaskLog {
    std::vector<std::string> runs;
    std::vector<std::string> deletions;
};

class RecordingTask : public Task {
public:
    RecordingTask(std::string name, TaskLog* log, Task* next = nullptr)
        : name_(std::move(name)), log_(log), next_(next) {}
    ~RecordingTask() override { log_->deletions.push_back(name_); }
    Task* Run() override {
        log_->runs.push_back(name_);
        // The returned task runs next, ahead of tasks still queued; null ends the chain.
        return next_;
    }

private:
    std::string name_;
    TaskLog* log_;
    Task* next_;
};

TEST(TaskProcessorUnitTest, RunsEachChainInPushOrderAndDeletesOnlyTheQueuedTasks) {
    TaskLog log;
    TaskProcessorUnit unit;
    EXPECT_FALSE(unit.ProcessTaskList());

    // The follow-up belongs to the test, not to the worker.
    RecordingTask* followUp = new RecordingTask("a2", &log);
    unit.PushTask(new RecordingTask("a", &log, followUp));
    unit.PushTask(new RecordingTask("b", &log));
    EXPECT_TRUE(unit.ProcessTaskList());
    EXPECT_EQ((std::vector<std::string>{"a", "a2", "b"}), log.runs);
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), log.deletions);

    // Tasks pushed after a pass wait for the next one.
    unit.PushTask(new RecordingTask("c", &log));
    EXPECT_TRUE(unit.ProcessTaskList());
    EXPECT_FALSE(unit.ProcessTaskList());
    EXPECT_EQ((std::vector<std::string>{"a", "a2", "b", "c"}), log.runs);
    // The unit deletes what was pushed to it, but a2 was only returned from Run, so the test frees
    // it while log still exists for its destructor.
    delete followUp;
}

TEST(TaskProcessorUnitTest, TasksThatNeverRanAreDeletedWithTheUnit) {
    TaskLog log;
    {
        // The inner scope destroys the unit before the log, so the deletions of b and c can be
        // read afterwards.
        TaskProcessorUnit unit;
        unit.PushTask(new RecordingTask("a", &log));
        EXPECT_TRUE(unit.ProcessTaskList());
        unit.PushTask(new RecordingTask("b", &log));
        unit.PushTask(new RecordingTask("c", &log));
    }
    EXPECT_EQ((std::vector<std::string>{"a"}), log.runs);
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), log.deletions);
}

// The library's thread classes are built while it loads, and none of them starts a thread.
TEST(LibraryThreadsTest, SingletonsExistWithNoThreadRunning) {
    EXPECT_EQ(0u, TaskProcessor::Get()->GetUnitCount());
    EXPECT_EQ(nullptr, TaskProcessor::Get()->GetUnit(0));
    EXPECT_FALSE(StatisticsManager::Get()->IsRunning());
    EXPECT_FALSE(CTimeManager::Get()->IsRunning());
}

}  // namespace
