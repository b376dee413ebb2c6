// The ranking hub's frame cost with full lists: 100 friends and 100 league members, every row
// counting down to its next heart send, stepped for ten seconds of 1/64 s frames, headless and
// drawn into a headless GL context. Mean and worst frame in ms against the 16.7 ms of a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/UserDefault.h"
#include "engine/services/AudioEngine.h"
#include "lobby/RankingLayer.h"
#include "lobby/RankingListLayer.h"
#include "lobby/RankingListViewItem.h"
#include "lobby/RankingScene.h"
#include "protocol_zolt/info.pb.h"
#include "shell/TextManager.h"
#include "shell/Tutorial.h"
#include "shell/UserInfo.h"
#include "support/HeadlessFrame.h"
#include "support/game/GameHarness.h"
#include "widgets/ListView.h"
#include "widgets/TimeCounter.h"

namespace {

constexpr float kFrame = 1.0f / 64;
constexpr int kFrames = 640;
constexpr int kRows = 100;
constexpr int64_t kMe = 1000;

bi::RankingInfoList* Rows(int64_t firstUid) {
    auto* list = new bi::RankingInfoList();
    for (int i = 0; i < kRows; ++i) {
        bi::RankingInfo* e = list->add_ranking_info_list();
        e->set_uid(firstUid + i);
        e->set_score(100000 - i * 7);
        e->set_name("Player " + std::to_string(i));
    }
    return list;
}

// A fresh engine with the generated resources and a scratch writable directory; a player with
// full lists, every friend waiting for a send; the hub running.
bool StartHub(bool gl, benchmark::State& state) {
    engine::AudioEngine::setDefaultOutput(engine::AudioEngine::Output::Null);
    engine::Director* d = engine::Director::getInstance();
    if (gl) {
        if (!zolt::bench::StartHeadlessFrame(state)) return false;
    } else {
        d->reset();
    }
    static struct Scratch {
        std::string path;
        Scratch() {
            char dir[] = "/tmp/zolt_bench_lobby_XXXXXX";
            if (mkdtemp(dir)) path = dir;
        }
        ~Scratch() {
            std::error_code ec;
            if (!path.empty()) std::filesystem::remove_all(path, ec);
        }
    } writable;
    engine::FileUtils::getInstance()->setWritablePath(writable.path + "/");
    if (!zolt::test::GameHarness::hasGeneratedResources()) {
        state.SkipWithError("no generated resource tree");
        return false;
    }
    engine::FileUtils::getInstance()->setResourceRoot(zolt::test::GameHarness::generatedResourceDir());
    TextManager::instance()->Init();
    Tutorial::instance()->saveState(4, 27);
    Tutorial::instance()->setEnergyRunOut();

    UserInfo* model = UserInfo::instance();
    auto* user = new bi::UserInfo();
    user->set_uid(kMe);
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
    game->set_last_energy_inc_time(static_cast<int64_t>(std::time(nullptr)));
    game->set_weekly_league_id(1);
    game->set_last_login_time(0);
    model->set_game_info(game);
    model->UpdateRankingInfoList(Rows(2000));
    model->UpdateWeeklyRankingInfoList(Rows(2000));

    engine::UserDefault* store = engine::UserDefault::getInstance();
    const long long now = static_cast<long long>(std::time(nullptr));
    store->setInteger64ForKey("rank_sync", now);
    for (int i = 0; i < kRows; ++i)
        store->setInteger64ForKey("last_send_time_" + std::to_string(2000 + i), now - 100);
    d->runWithScene(RankingScene::create());
    d->stepFrame(0);
    return true;
}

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
        if (!StartHub(gl, state)) return;
        engine::Director* d = engine::Director::getInstance();
        state.ResumeTiming();
        double total = 0;
        double worst = 0;
        for (int frame = 0; frame < kFrames; ++frame) {
            const auto start = std::chrono::steady_clock::now();
            if (gl)
                zolt::bench::DrawFrame(kFrame);
            else
                d->stepFrame(kFrame);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            total += ms;
            worst = std::max(worst, ms);
        }
        state.counters["mean_frame_ms"] = total / kFrames;
        state.counters["worst_frame_ms"] = worst;
        state.counters["frame_budget_ms"] = 16.7;
        state.counters["counting_rows"] = CountingRows(d->getRunningScene());
        state.PauseTiming();
        d->reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HubFullListsCountingDown)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
