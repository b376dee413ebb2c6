#pragma once
// The common start of the game's screen benchmarks: a fresh engine on the null audio output,
// drawing into the headless frame or not drawing at all, a scratch writable directory (removed
// when the program ends) and the generated resource tree; a player with ranking lists for the
// hub; and the frame statistics they report against the 16.7 ms of a frame at 60 Hz.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/UserDefault.h"
#include "engine/services/AudioEngine.h"
#include "lobby/RankingScene.h"
#include "protocol_zolt/info.pb.h"
#include "shell/TextManager.h"
#include "shell/Tutorial.h"
#include "shell/UserInfo.h"
#include "support/HeadlessFrame.h"
#include "support/game/GameHarness.h"

namespace zolt::bench {

constexpr double kFrameBudgetMs = 16.7;

// The engine reset, drawing into the headless frame when `gl`; the scratch writable directory and
// the generated resources. False (the benchmark skipped with the reason) without a GL context,
// or without the resource tree when `needResources`.
inline bool StartGameEngine(benchmark::State& state, bool gl, bool needResources = true) {
    engine::AudioEngine::setDefaultOutput(engine::AudioEngine::Output::Null);
    if (gl) {
        if (!StartHeadlessFrame(state)) return false;
    } else {
        // Detached, so nothing draws even after a drawn run.
        engine::Director* d = engine::Director::getInstance();
        d->reset();
        d->setOpenGLView(nullptr);
        d->setRenderer(nullptr);
    }
    static struct Scratch {
        std::string path;
        Scratch() {
            char dir[] = "/tmp/zolt_bench_XXXXXX";
            if (mkdtemp(dir)) path = dir;
        }
        ~Scratch() {
            std::error_code ec;
            if (!path.empty()) std::filesystem::remove_all(path, ec);
        }
    } writable;
    engine::FileUtils::getInstance()->setWritablePath(writable.path + "/");
    if (!zolt::test::GameHarness::hasGeneratedResources()) {
        if (!needResources) return true;
        state.SkipWithError("no generated resource tree");
        return false;
    }
    engine::FileUtils::getInstance()->setResourceRoot(zolt::test::GameHarness::generatedResourceDir());
    TextManager::instance()->Init();
    Tutorial::instance()->saveState(4, 27);
    Tutorial::instance()->setEnergyRunOut();
    return true;
}

// One frame of dt: stepped, and when `gl` drawn and waited for; its time in ms.
inline double TimedFrame(bool gl, float dt) {
    const auto start = std::chrono::steady_clock::now();
    if (gl)
        DrawFrame(dt);
    else
        engine::Director::getInstance()->stepFrame(dt);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// A player (uid 1000, three hearts refilling) whose friends ranking and weekly league hold `rows`
// players from uid 2000, every one waiting for a heart send; the ranking hub running after its
// first frame (drawn and finished when `gl`).
inline void StartHub(int rows, bool gl) {
    auto list = [rows] {
        auto* out = new bi::RankingInfoList();
        for (int i = 0; i < rows; ++i) {
            bi::RankingInfo* e = out->add_ranking_info_list();
            e->set_uid(2000 + i);
            e->set_score(100000 - i * 7);
            e->set_name("Player " + std::to_string(i));
        }
        return out;
    };
    const long long now = static_cast<long long>(std::time(nullptr));
    UserInfo* model = UserInfo::instance();
    auto* user = new bi::UserInfo();
    user->set_uid(1000);
    user->set_id("bench");
    user->set_name("Bench");
    user->set_phone_number("");
    user->set_cash(10);
    model->set_user_info(user);
    auto* game = new bi::GameInfo();
    game->set_game_id(bi::kLomariZolt);
    game->set_level(10);
    game->set_exp(100);
    game->set_money(500);
    game->set_heart(3);
    game->set_last_energy_inc_time(now);
    game->set_weekly_league_id(1);
    game->set_last_login_time(0);
    model->set_game_info(game);
    model->UpdateRankingInfoList(list());
    model->UpdateWeeklyRankingInfoList(list());
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setInteger64ForKey("rank_sync", now);
    for (int i = 0; i < rows; ++i)
        store->setInteger64ForKey("last_send_time_" + std::to_string(2000 + i), now - 100);
    engine::Director::getInstance()->runWithScene(RankingScene::create());
    TimedFrame(gl, 0);
}

// Frame times and draw calls, reported as counters: mean, 95th percentile and worst frame in ms,
// the budget, the worst frame's number (from 0), and the draw calls per frame (mean and most).
class FrameStats {
public:
    // Records a frame just run: its time and the director's draw calls of it.
    void Add(double ms) {
        ms_.push_back(ms);
        const unsigned calls = engine::Director::getInstance()->getDrawCalls();
        drawCalls_ += calls;
        mostDrawCalls_ = std::max(mostDrawCalls_, calls);
    }
    void Report(benchmark::State& state) const {
        if (ms_.empty()) return;
        std::vector<double> sorted = ms_;
        std::sort(sorted.begin(), sorted.end());
        double total = 0;
        for (double ms : sorted) total += ms;
        const size_t p95 = std::min(sorted.size() - 1, (sorted.size() * 95 + 99) / 100 - 1);
        state.counters["frames"] = static_cast<double>(sorted.size());
        state.counters["mean_frame_ms"] = total / static_cast<double>(sorted.size());
        state.counters["p95_frame_ms"] = sorted[p95];
        state.counters["worst_frame_ms"] = sorted.back();
        state.counters["worst_frame"] =
            static_cast<double>(std::max_element(ms_.begin(), ms_.end()) - ms_.begin());
        state.counters["frame_budget_ms"] = kFrameBudgetMs;
        state.counters["draw_calls"] = static_cast<double>(drawCalls_) / static_cast<double>(sorted.size());
        state.counters["most_draw_calls"] = mostDrawCalls_;
    }

private:
    std::vector<double> ms_;
    unsigned long long drawCalls_ = 0;
    unsigned mostDrawCalls_ = 0;
};

}  // namespace zolt::bench
