#pragma once
// A fixed pool of worker threads running small units of work handed to it from any thread,
// spread over the workers in turn.

#include <atomic>
#include <cstddef>

#include "foundation/ConcurrentQueue.h"
#include "foundation/Containers.h"
#include "foundation/Singleton.h"
#include "foundation/Thread.h"

// One unit of work. Run does the work and returns the task to run next at once on the same
// worker, or null to end the chain.
class Task {
public:
    virtual ~Task() {}
    virtual Task* Run() = 0;
};

// One worker. A task pushed to it belongs to it: the worker deletes the task once its chain has
// run. A follow-up task returned by Run is not deleted; it belongs to whoever made it.
class TaskProcessorUnit : public CThread {
public:
    // A busy worker yields for 1 ms after this many passes in a row that found work.
    enum { BUSY_PASSES_BEFORE_SLEEP = 128 };

    TaskProcessorUnit() {}
    // Stops the thread when it runs, then deletes the tasks that never ran.
    ~TaskProcessorUnit() override;

    // While running: ProcessTaskList; after an idle pass, or after BUSY_PASSES_BEFORE_SLEEP busy
    // ones, a 1 ms sleep.
    void WorkLoop() override;

    // Queues a task; any thread. Tasks pushed before the thread runs wait in the queue.
    void PushTask(Task* task) { queue_.Push(task); }

    // One pass: runs every queued task with its chain, in push order, then deletes the queued
    // tasks. False when nothing was queued. Called by the worker's thread, or by a test while
    // that thread does not run.
    bool ProcessTaskList();

private:
    CDualQueue<Task*> queue_;
};

class TaskProcessor : public CSingleton<TaskProcessor> {
public:
    enum { UNIT_COUNT = 8 };

    // No unit and no thread until Init.
    TaskProcessor();
    // Stops and deletes every unit.
    ~TaskProcessor();
    TaskProcessor(const TaskProcessor&) = delete;
    TaskProcessor& operator=(const TaskProcessor&) = delete;

    // Creates the UNIT_COUNT units, starting each as it is created. Later calls do nothing.
    void Init();
    // Hands the task to the next unit in turn: the first task to unit 0, the ninth to unit 0
    // again. Any thread; Init must have run.
    void Process(Task* task);

    std::size_t GetUnitCount() const { return units_.size(); }
    // The unit at index i (creation order), or null.
    TaskProcessorUnit* GetUnit(std::size_t i) const { return i < units_.size() ? units_[i] : nullptr; }

private:
    tc::vector<TaskProcessorUnit*> units_;
    std::atomic<unsigned> counter_;
};

// Hands the task to the library's task pool.
void RunTaskDirect(Task* task);
