// The ranking hub's frame cost with full lists: 100 friends and 100 league members, every row
// counting down to its next heart send, stepped for ten seconds of 1/64 s frames, headless and
// drawn into a headless GL context. Mean, 95th percentile and worst frame in ms against the
// 16.7 ms of a frame.
#include <benchmark/benchmark.h>

#include "engine/base/Director.h"
#include "lobby/RankingListViewItem.h"
#include "support/GameBench.h"
#include "widgets/TimeCounter.h"

namespace {

constexpr float kFrame = 1.0f / 64;
constexpr int kFrames = 640;
constexpr int kRows = 100;

// Rows of both lists whose countdown runs.
int CountingRows(engine::Node* node) {
    int n = 0;
    if (auto* row = dynamic_cast<RankingListViewItem*>(node))
        n += row->countdown() && row->countdown()->isCounting();
    for (engine::Node* child : node->getChildren()) n += CountingRows(child);
    return n;
}

void BM_HubFullListsCountingDown(benchmark::State& state) {
    const bool gl = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!zolt::bench::StartGameEngine(state, gl)) return;
        zolt::bench::StartHub(kRows, gl);
        engine::Director* d = engine::Director::getInstance();
        state.ResumeTiming();
        zolt::bench::FrameStats stats;
        for (int frame = 0; frame < kFrames; ++frame) stats.Add(zolt::bench::TimedFrame(gl, kFrame));
        stats.Report(state);
        state.counters["counting_rows"] = CountingRows(d->getRunningScene());
        state.PauseTiming();
        d->reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HubFullListsCountingDown)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
