// The loading screen's preload against its plain frames, in one run: a loading layer over the
// generated resources (null audio, a scratch writable directory), its timed steps stopped, walks
// the 61 preload frames (one SWF, texture or sound per frame), then runs 61 frames without the
// preload with its animations going. Reports the slowest frame of each, in ms, against the
// 16.7 ms of one frame at 60 Hz; draws each frame when a headless GL context can be made (Arg 1).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/nodes/Scene.h"
#include "engine/services/AudioEngine.h"
#include "entry/LoadingLayer.h"
#include "shell/RandomWrapper.h"
#include "support/HeadlessFrame.h"
#include "support/game/GameHarness.h"

namespace {

constexpr float kFrame = 1.0f / 64;
constexpr int kPreloadFrames = LoadingLayer::kPreloadEnd + 1;

double TimedFrame(bool gl) {
    const auto start = std::chrono::steady_clock::now();
    if (gl)
        zolt::bench::DrawFrame(kFrame);
    else
        engine::Director::getInstance()->stepFrame(kFrame);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_LoadingFrames(benchmark::State& state) {
    const bool gl = state.range(0) != 0;
    if (!zolt::test::GameHarness::hasGeneratedResources()) {
        state.SkipWithError("generated resources not built");
        return;
    }
    // Removed when the program ends.
    static struct Scratch {
        std::string path;
        Scratch() {
            char dir[] = "/tmp/zolt_bench_entry_XXXXXX";
            if (mkdtemp(dir)) path = std::string(dir) + "/";
        }
        ~Scratch() {
            std::error_code ec;
            if (!path.empty()) std::filesystem::remove_all(path, ec);
        }
    } writable;
    for (auto _ : state) {
        state.PauseTiming();
        engine::AudioEngine::setDefaultOutput(engine::AudioEngine::Output::Null);
        engine::Director* d = engine::Director::getInstance();
        if (gl) {
            if (!zolt::bench::StartHeadlessFrame(state)) return;
        } else {
            d->reset();
        }
        engine::FileUtils::getInstance()->setWritablePath(writable.path);
        engine::FileUtils::getInstance()->setResourceRoot(zolt::test::GameHarness::generatedResourceDir());
        RandomWrapper::instance()->Seed(1);
        engine::Scene* scene = engine::Scene::create();
        d->runWithScene(scene);
        LoadingLayer* layer = LoadingLayer::create();
        scene->addChild(layer);
        layer->stopAllActions();  // no check, no login: only the preload and the animations
        d->stepFrame(0);
        layer->LockLoading(2);  // the preload's unlock leaves one: nothing follows it
        layer->StartResourcePreLoading();
        state.ResumeTiming();

        double preloadWorst = 0, preloadTotal = 0;
        for (int frame = 0; frame < kPreloadFrames; ++frame) {
            const double ms = TimedFrame(gl);
            preloadWorst = std::max(preloadWorst, ms);
            preloadTotal += ms;
        }
        double plainWorst = 0, plainTotal = 0;
        for (int frame = 0; frame < kPreloadFrames; ++frame) {
            const double ms = TimedFrame(gl);
            plainWorst = std::max(plainWorst, ms);
            plainTotal += ms;
        }
        state.counters["preload_worst_ms"] = preloadWorst;
        state.counters["preload_mean_ms"] = preloadTotal / kPreloadFrames;
        state.counters["plain_worst_ms"] = plainWorst;
        state.counters["plain_mean_ms"] = plainTotal / kPreloadFrames;
        state.counters["frame_budget_ms"] = 16.7;
        state.counters["preload_index"] = layer->preload_index();
        state.PauseTiming();
        d->reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadingFrames)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
