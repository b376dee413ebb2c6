// Headless frame cost: stepFrame of a scene of 300 nodes with 50 running schedules.
#include <benchmark/benchmark.h>

#include "engine/base/Director.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"

namespace {
class Ticking : public engine::Node {
public:
    void tick(float dt) { sum_ += dt; }
    void update(float dt) override { sum_ += dt; }
    float sum_ = 0;
};

void BM_StepFrame300Nodes50Schedules(benchmark::State& state) {
    engine::Director* d = engine::Director::getInstance();
    d->reset();
    engine::Scene* scene = engine::Scene::create();
    d->runWithScene(scene);
    // 300 nodes: 30 branches of 9 leaves plus the branches themselves.
    int made = 0, scheduled = 0;
    for (int b = 0; b < 30; ++b) {
        auto* branch = new Ticking();
        scene->addChild(branch, b % 3);
        branch->release();
        ++made;
        for (int l = 0; l < 9; ++l) {
            auto* leaf = new Ticking();
            branch->addChild(leaf, l % 2);
            leaf->release();
            ++made;
            if (scheduled < 50 && (l % 2 == 0)) {
                if (scheduled % 2)
                    leaf->schedule(static_cast<engine::ScheduleSelector>(&Ticking::tick), 0);
                else
                    leaf->scheduleUpdate();
                ++scheduled;
            }
        }
    }
    d->stepFrame(1.0f / 64);
    for (auto _ : state) d->stepFrame(1.0f / 64);
    state.counters["nodes"] = made + 1;
    state.counters["schedules"] = scheduled;
    d->reset();
}
BENCHMARK(BM_StepFrame300Nodes50Schedules)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
}  // namespace
