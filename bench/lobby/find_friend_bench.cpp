// The find-friend screen over a large address book: one keystroke of the name filter with
// 2,000 contacts (the list rebuilt for every match), and loading a 2,000-record "contacts.dat".
// Both in ms against the 16.7 ms of a frame, headless.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/services/AudioEngine.h"
#include "lobby/ContactHelperNode.h"
#include "lobby/FindFriendLayer.h"
#include "lobby/FindFriendScene.h"
#include "lobby/SearchTextField.h"
#include "protocol_zolt/info.pb.h"
#include "shell/TextManager.h"
#include "shell/Tutorial.h"
#include "shell/UserInfo.h"
#include "support/GameBench.h"

namespace {

constexpr int kContacts = 2000;

// "Name 0::0100000000||Name 1::0100000001..."; every name starts with "Name 1" for a ninth.
std::string CacheText() {
    std::string text;
    for (int i = 0; i < kContacts; ++i) {
        // The separator goes between records only, so the text does not end with an empty one.
        if (i) text += "||";
        // The base of 100000000 keeps the number at nine digits, so each phone number has eleven:
        // contact 1999 gets 01100001999.
        text += "Name " + std::to_string(i) + "::01" + std::to_string(100000000 + i);
    }
    return text;
}

// A fresh engine with the generated resources, the scratch writable directory holding the cache.
bool Prepare(benchmark::State& state) {
    if (!zolt::bench::StartGameEngine(state, false)) return false;
    // The stream is a temporary that closes at the end of this statement, so the whole file is
    // written before a caller loads it. Binary mode keeps the bytes as they are.
    std::ofstream(engine::FileUtils::getInstance()->getWritablePath() + ContactHelperNode::kCacheFile,
                  std::ios::binary)
        << CacheText();
    return true;
}

// Starting the engine and writing the cache happen while the timer is paused, so only the load is
// measured. The counters are assigned rather than added up, so after five iterations they show the
// last one.
void BM_ContactCacheLoad(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        if (!Prepare(state)) return;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const bool loaded = ContactHelperNode::instance()->LoadCachedContacts();
        state.counters["load_ms"] =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.counters["frame_budget_ms"] = zolt::bench::kFrameBudgetMs;
        // A failed load shows up as 0 contacts rather than stopping the benchmark.
        state.counters["contacts"] =
            loaded
                ? static_cast<double>(ContactHelperNode::instance()->contact_list()->getListVector().size())
                : 0;
    }
}
BENCHMARK(BM_ContactCacheLoad)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_FindFriendFilterKeystroke(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        if (!Prepare(state)) return;
        Tutorial::instance()->saveState(4, 27);
        Tutorial::instance()->setEnergyRunOut();
        // Loaded with the timer paused and before the scene exists, so the cost of reading the
        // cache stays out of the keystroke figures.
        ContactHelperNode::instance()->LoadCachedContacts();
        engine::Director* d = engine::Director::getInstance();
        FindFriendScene* scene = FindFriendScene::create();
        d->runWithScene(scene);
        d->stepFrame(0);
        SearchTextField* field = scene->layer()->search_field();
        state.ResumeTiming();
        // "N", "Na"... "Name 1", then back: eleven keystrokes, each filtering all contacts.
        const std::string typed = "Name 1";
        double worst = 0, total = 0;
        int strokes = 0;
        // Times a keystroke together with the frame after it, so work the screen puts off until
        // the next step is counted as well.
        auto timed = [&](auto&& stroke) {
            const auto start = std::chrono::steady_clock::now();
            stroke();
            d->stepFrame(1.0f / 64);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            total += ms;
            worst = std::max(worst, ms);
            ++strokes;
        };
        for (char c : typed) timed([&] { field->insertText(&c, 1); });
        // Starting at 1 makes five deletions after the six insertions, eleven strokes in all, and
        // leaves "N" in the field.
        for (size_t i = 1; i < typed.size(); ++i) timed([&] { field->deleteBackward(); });
        state.counters["mean_keystroke_ms"] = total / strokes;
        state.counters["worst_keystroke_ms"] = worst;
        state.counters["frame_budget_ms"] = zolt::bench::kFrameBudgetMs;
        // Taken after the last deletion, so it counts the rows for the filter "N", and before the
        // reset, while the scene is still there.
        state.counters["shown_rows"] = static_cast<double>(scene->layer()->page_list().size());
        state.PauseTiming();
        d->reset();
        // The user info is a singleton outside the director, so it is cleared on its own after the
        // reset.
        UserInfo::instance()->set_user_info(nullptr);
        state.ResumeTiming();
    }
}
// A single iteration already averages over eleven strokes.
BENCHMARK(BM_FindFriendFilterKeystroke)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
