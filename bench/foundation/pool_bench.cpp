// Pooled new/delete against the general heap for objects of the same size and layout.
#include <benchmark/benchmark.h>

#include "foundation/GeneralPool.h"

namespace {

// Has the same fields as PooledObject, so the two runs differ only in where the memory comes from.
struct HeapObject {
    HeapObject() : id(0) {}
    unsigned id;
    char payload[60];
};

struct PooledObject {
    // Gives the class its own new and delete, so the templates below reach the pool without any
    // change to their code.
    DECLARE_POOLED_NEW_DELETE(PooledObject)
    PooledObject() : id(0) {}
    unsigned id;
    char payload[60];
};

template <class T>
void NewDeletePairs(benchmark::State& state) {
    for (auto _ : state) {
        T* p = new T();
        // Makes the pointer observable, so that the compiler cannot drop the allocation and its
        // delete as unused.
        benchmark::DoNotOptimize(p);
        delete p;
    }
    state.SetItemsProcessed(state.iterations());
}

// Sixteen objects alive at a time, released in allocation order.
template <class T>
void NewDeleteBatches(benchmark::State& state) {
    // Local to the call, so with several threads each one deletes only objects it allocated
    // itself.
    T* held[16];
    for (auto _ : state) {
        for (T*& p : held) {
            p = new T();
            benchmark::DoNotOptimize(p);
        }
        for (T* p : held) delete p;
    }
    state.SetItemsProcessed(state.iterations() * 16);
}

void BM_PoolNewDelete(benchmark::State& state) { NewDeletePairs<PooledObject>(state); }
void BM_HeapNewDelete(benchmark::State& state) { NewDeletePairs<HeapObject>(state); }
void BM_PoolNewDeleteBatch16(benchmark::State& state) { NewDeleteBatches<PooledObject>(state); }
void BM_HeapNewDeleteBatch16(benchmark::State& state) { NewDeleteBatches<HeapObject>(state); }

}  // namespace

// Real time is reported so that time a thread spends waiting for the others counts too.
BENCHMARK(BM_PoolNewDelete)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(BM_HeapNewDelete)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(BM_PoolNewDeleteBatch16)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(BM_HeapNewDeleteBatch16)->Threads(1)->Threads(8)->UseRealTime();
