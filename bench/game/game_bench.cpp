// Frame costs of the game as played: the game screen in fever (the fever item, the largest group
// tapped every 250 ms) over 10 s of game time from the start of play, drawn and finished on the
// headless GL context, and the same frames without drawing; the ranking hub with 30 friends and
// 30 league members. Each reports mean, 95th percentile and worst frame in ms against 16.7 ms,
// and the draw calls per frame.
#include <benchmark/benchmark.h>

#include "autoplay/LargestGroupPlayer.h"
#include "engine/base/Director.h"
#include "engine/input/InputQueue.h"
#include "play/GameItemType.h"
#include "play/GameLogic.h"
#include "play/GameOption.h"
#include "play/GameScene.h"
#include "play/JewelTableLayer.h"
#include "shell/RandomWrapper.h"
#include "support/GameBench.h"
#include "support/game/GameLogicProbe.h"

namespace {

using zolt::test::GameLogicProbe;

constexpr float kFrame = 1.0f / 64;
constexpr int kPlayFrames = 640;  // 10 s
constexpr int kMaxCountDownFrames = 64 * 10;
constexpr int kHubRows = 30;

// The game scene with the fever item, stepped (drawn and finished when `gl`, so no queued drawing
// is left for the timed frames) through its count-down to the first frame of play; false when
// play did not begin.
bool StartFeverGame(bool gl) {
    RandomWrapper::instance()->Seed(1);
    GameLogicProbe::Reset();
    GameOption option;
    option.AddItem(kGameItemFever);
    GameLogic* logic = GameLogic::instance();
    logic->SetGameOption(option);
    engine::Director::getInstance()->runWithScene(GameScene::create());
    for (int i = 0; i < kMaxCountDownFrames && logic->game_state() != GAME_STATE_RUNNING; ++i)
        zolt::bench::TimedFrame(gl, kFrame);
    return logic->game_state() == GAME_STATE_RUNNING;
}

void BM_GameInFever(benchmark::State& state) {
    const bool gl = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!zolt::bench::StartGameEngine(state, gl)) return;
        if (!StartFeverGame(gl)) {
            state.SkipWithError("the game did not start");
            return;
        }
        GameLogic* logic = GameLogic::instance();
        engine::Director* d = engine::Director::getInstance();
        autoplay::LargestGroupPlayer player;
        state.ResumeTiming();
        zolt::bench::FrameStats stats;
        int feverFrames = 0;
        for (int frame = 0; frame < kPlayFrames; ++frame) {
            // The player taps every 16th frame of its calls: every 250 ms.
            if (JewelTableLayer* board = logic->jewel_table_layer())
                if (auto cell = player.NextTap(*logic, *board))
                    d->getInputQueue()->tap(engine::Point(50 + 90 * cell->x, 192 + 90 * cell->y));
            stats.Add(zolt::bench::TimedFrame(gl, kFrame));
            feverFrames += logic->is_fever();
        }
        stats.Report(state);
        state.counters["fever_frames"] = feverFrames;
        state.counters["game_ms"] = logic->current_time();
        state.counters["max_combo"] = logic->max_combo();
        state.PauseTiming();
        GameLogicProbe::Reset();
        d->reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GameInFever)->ArgName("draw")->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_HubThirtyRows(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        if (!zolt::bench::StartGameEngine(state, true)) return;
        zolt::bench::StartHub(kHubRows, true);
        state.ResumeTiming();
        zolt::bench::FrameStats stats;
        for (int frame = 0; frame < kPlayFrames; ++frame) stats.Add(zolt::bench::TimedFrame(true, kFrame));
        stats.Report(state);
        state.PauseTiming();
        engine::Director::getInstance()->reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HubThirtyRows)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
