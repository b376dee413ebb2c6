// Headless frame cost: stepFrame of a scene of 300 nodes with 50 running schedules.
#include <benchmark/benchmark.h>

#include "engine/base/Director.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"

namespace {
long g_calls = 0;

// Both callbacks add to g_calls, so the count covers selector schedules and update schedules
// alike.
class Ticking : public engine::Node {
public:
    void tick(float dt) {
        sum_ += dt;
        ++g_calls;
    }
    void update(float dt) override {
        sum_ += dt;
        ++g_calls;
    }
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
        // The parent keeps the branch alive from here on, so the reference from new is given up.
        branch->release();
        ++made;
        for (int l = 0; l < 9; ++l) {
            auto* leaf = new Ticking();
            branch->addChild(leaf, l % 2);
            leaf->release();
            ++made;
            // Leaves 0, 2, 4, 6 and 8 of a branch qualify, five per branch, so the first ten
            // branches carry all 50 schedules. Even counts take scheduleUpdate and odd ones the
            // selector, 25 of each.
            if (scheduled < 50 && (l % 2 == 0)) {
                if (scheduled % 2)
                    leaf->schedule(static_cast<engine::ScheduleSelector>(&Ticking::tick), 0);
                else
                    leaf->scheduleUpdate();
                ++scheduled;
            }
        }
    }
    // One step runs before the timing starts, and the count is cleared after it, so
    // calls_per_frame divides only calls made in timed frames.
    d->stepFrame(1.0f / 64);
    g_calls = 0;
    long frames = 0;
    for (auto _ : state) {
        d->stepFrame(1.0f / 64);
        ++frames;
    }
    state.counters["calls_per_frame"] = frames ? static_cast<double>(g_calls) / frames : 0;
    // The extra one is the scene itself, which makes 301.
    state.counters["nodes"] = made + 1;
    state.counters["schedules"] = scheduled;
    d->reset();
}
BENCHMARK(BM_StepFrame300Nodes50Schedules)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
}  // namespace

// One touch through 200 registered targeted handlers, none claiming (every one is asked).
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Layer.h"

namespace {
class Declining : public engine::Layer {
public:
    bool touchBegan(engine::Touch*, engine::Event*) override {
        ++asked;
        return false;
    }
    long asked = 0;
};

void BM_DispatchOneTouchThrough200TargetedHandlers(benchmark::State& state) {
    engine::Director* d = engine::Director::getInstance();
    d->reset();
    engine::TouchDispatcher* td = d->getTouchDispatcher();
    std::vector<Declining*> handlers;
    for (int i = 0; i < 200; ++i) {
        auto* h = new Declining();
        // The second argument runs from -3 to 3 and repeats every seven handlers (0 gives -3, 6
        // gives 3, 7 gives -3 again), so handlers share values and are not added in sorted order.
        td->addTargetedDelegate(h, i % 7 - 3, false);
        handlers.push_back(h);
    }
    auto* touch = new engine::Touch(0);
    touch->setStart(engine::Point(10, 10), engine::Point(10, 950));
    // The same touch and set serve every iteration, which keeps their construction out of the
    // measured time.
    engine::TouchSet set{touch};
    for (auto _ : state) td->dispatch(engine::TouchDispatcher::Phase::Began, set);
    // Read before the delegates are removed, while the dispatcher still lists them.
    state.counters["handlers"] = static_cast<double>(td->targetedHandlers().size());
    td->removeAllDelegates();
    // The references from new were kept in the vector for this release, made once the dispatcher
    // has dropped the handlers.
    for (auto* h : handlers) h->release();
    touch->release();
    d->reset();
}
BENCHMARK(BM_DispatchOneTouchThrough200TargetedHandlers)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
}  // namespace
