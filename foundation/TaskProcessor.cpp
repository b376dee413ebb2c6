/*
 * Spreads tasks over a fixed set of worker threads: Process queues each task on the next unit in
 * rotation, and that unit's loop runs it and then deletes it. Init must come first, since it
 * creates the units.
 */
#include "foundation/TaskProcessor.h"

#include <cassert>

#include "foundation/Atomic.h"
#include "foundation/Ownership.h"

TaskProcessorUnit::~TaskProcessorUnit() {
    Terminate();
    // Both vectors of the queue may hold tasks that were pushed but never run.
    for (int i = 0; i < 2; ++i) ClearContainer(*queue_.GetCurrentQueueLine());
}

void TaskProcessorUnit::WorkLoop() {
    unsigned busyPasses = 0;
    while (IsRunning()) {
        if (ProcessTaskList()) {
            if (++busyPasses >= BUSY_PASSES_BEFORE_SLEEP) {
                busyPasses = 0;
                Sleep(1);
            }
        } else {
            busyPasses = 0;
            Sleep(1);
        }
    }
}

bool TaskProcessorUnit::ProcessTaskList() {
    bc::vector<Task*>* tasks = queue_.GetCurrentQueueLine();
    if (tasks->empty()) return false;
    for (Task* task : *tasks) {
        // Run may return a follow-up, which runs at once on this thread, ahead of the next queued
        // task.
        for (Task* next = task; next != nullptr;) next = next->Run();
    }
    ClearContainer(*tasks);
    return true;
}

TaskProcessor::TaskProcessor() : counter_(0) {}

TaskProcessor::~TaskProcessor() {
    for (TaskProcessorUnit* unit : units_) unit->Terminate();
    ClearContainer(units_);
}

void TaskProcessor::Init() {
    if (!units_.empty()) return;
    for (int i = 0; i < UNIT_COUNT; ++i) {
        TaskProcessorUnit* unit = new TaskProcessorUnit();
        unit->StartThread();
        units_.push_back(unit);
    }
}

void TaskProcessor::Process(Task* task) {
    // Handing out a task before Init is the caller's fault.
    assert(!units_.empty());
    const unsigned n = LockIncrementAndFetch(&counter_);
    // The first call gets n = 1 and so unit 0; the mask acts as a modulo only while UNIT_COUNT is
    // a power of two.
    units_[(n - 1) & (UNIT_COUNT - 1)]->PushTask(task);
}

void RunTaskDirect(Task* task) {
    CSingleton<TaskProcessor>::Get()->Process(task);
}
