// ConcurrentQueue and CDualQueue throughput.
#include <benchmark/benchmark.h>

#include "foundation/ConcurrentQueue.h"

namespace {

int g_value = 0;

// Each thread pushes one element and pops one; with several threads they contend for the lock.
void BM_ConcurrentQueuePushPop(benchmark::State& state) {
    static ConcurrentQueue<int*> queue;
    int* item = &g_value;
    int* out = nullptr;
    for (auto _ : state) {
        queue.Push(item);
        benchmark::DoNotOptimize(queue.TryPop(out));
    }
    state.SetItemsProcessed(state.iterations());
}

// Bursts of 64 pushes followed by 64 pops.
void BM_ConcurrentQueueBurst64(benchmark::State& state) {
    static ConcurrentQueue<int*> queue;
    int* item = &g_value;
    int* out = nullptr;
    for (auto _ : state) {
        for (int i = 0; i < 64; ++i) queue.Push(item);
        for (int i = 0; i < 64; ++i) benchmark::DoNotOptimize(queue.TryPop(out));
    }
    state.SetItemsProcessed(state.iterations() * 64);
}

// Producers push; thread 0 is the single consumer and drains a line per iteration.
void BM_DualQueueProducersOneConsumer(benchmark::State& state) {
    static CDualQueue<int*> queue;
    int* item = &g_value;
    if (state.thread_index() == 0) {
        for (auto _ : state) {
            bc::vector<int*>* line = queue.GetCurrentQueueLine();
            benchmark::DoNotOptimize(line->data());
            line->clear();
        }
        // Leave nothing behind for the next run.
        queue.GetCurrentQueueLine()->clear();
        queue.GetCurrentQueueLine()->clear();
    } else {
        for (auto _ : state) queue.Push(item);
        state.SetItemsProcessed(state.iterations());
    }
}

}  // namespace

BENCHMARK(BM_ConcurrentQueuePushPop)->Threads(1)->Threads(2)->Threads(8)->UseRealTime();
BENCHMARK(BM_ConcurrentQueueBurst64)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(BM_DualQueueProducersOneConsumer)->Threads(2)->Threads(8)->UseRealTime();
