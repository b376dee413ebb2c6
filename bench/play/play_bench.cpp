// The board's costs. ValuateTable on random boards; one pop step (the largest group popped, its
// removal, the refill and the board check) with the game clock a second on; and a minute of play
// on the manual clock: 3,840 frames of 1/64 s, the largest group tapped through the touch
// dispatcher every 16 frames, the game clock moved by the probe. The minute reports its mean, 95th
// percentile and worst frame in ms against the 16.7 ms of one frame at 60 Hz; it draws each frame
// when a headless GL context can be made.
#include <benchmark/benchmark.h>

#include "autoplay/LargestGroupPlayer.h"
#include "engine/base/Director.h"
#include "engine/input/InputQueue.h"
#include "engine/nodes/Scene.h"
#include "play/GameLogic.h"
#include "play/GameScene.h"
#include "play/JewelNode.h"
#include "play/JewelTableLayer.h"
#include "shell/RandomWrapper.h"
#include "shell/Tutorial.h"
#include "support/GameBench.h"
#include "support/game/GameLogicProbe.h"

namespace {

using zolt::test::GameLogicProbe;

constexpr float kFrame = 1.0f / 64;
constexpr int kMinuteFrames = 3840;
constexpr int kFramesPerTap = 16;
constexpr int kMsPerTap = 250;

// A fresh engine with the generated resources (when built), null audio and a scratch writable
// directory; the board at its home in a running scene, bound to the logic in state 3.
JewelTableLayer* StartBoard(bool gl, benchmark::State& state) {
    if (!zolt::bench::StartGameEngine(state, gl, false)) return nullptr;
    engine::Director* d = engine::Director::getInstance();
    RandomWrapper::instance()->Seed(1);
    GameLogicProbe::Reset();
    engine::Scene* scene = engine::Scene::create();
    d->runWithScene(scene);
    JewelTableLayer* board = JewelTableLayer::create();
    board->setPosition(engine::Point(JewelTableLayer::kHomeX, JewelTableLayer::kHomeY));
    scene->addChild(board);
    board->setTouchEnabled(true);
    GameLogic::instance()->SetJewelTableLayer(board);
    GameLogic::instance()->FillAllTable();
    GameLogic::instance()->CheckTable();
    d->stepFrame(0);
    return board;
}

void StopBoard() {
    GameLogicProbe::Reset();
    engine::Director::getInstance()->reset();
}

void BM_ValuateTable(benchmark::State& state) {
    JewelTableLayer* board = StartBoard(false, state);
    GameLogic* logic = GameLogic::instance();
    unsigned groups = 0;
    int n = 0;
    for (auto _ : state) {
        if (++n % 64 == 0) {
            state.PauseTiming();
            board->FillAllTable();
            state.ResumeTiming();
        }
        groups += logic->ValuateTable();
    }
    benchmark::DoNotOptimize(groups);
    StopBoard();
}
BENCHMARK(BM_ValuateTable);

void BM_PopStep(benchmark::State& state) {
    StartBoard(false, state);
    GameLogic* logic = GameLogic::instance();
    engine::Director* d = engine::Director::getInstance();
    int now = 0;
    for (auto _ : state) {
        now += 1000;
        GameLogicProbe::SetTime(now);
        logic->ZoltProcess(logic->GetMaxValueJewelNode());
        state.PauseTiming();
        d->stepFrame(kFrame);  // lets the removed jewels go
        state.ResumeTiming();
    }
    StopBoard();
}
BENCHMARK(BM_PopStep);

void BM_PlayMinute(benchmark::State& state) {
    const bool gl = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        JewelTableLayer* board = StartBoard(gl, state);
        if (!board) return;
        GameLogic* logic = GameLogic::instance();
        engine::Director* d = engine::Director::getInstance();
        state.ResumeTiming();
        zolt::bench::FrameStats stats;
        int now = 0;
        for (int frame = 0; frame < kMinuteFrames; ++frame) {
            if (frame % kFramesPerTap == 0) {
                now += kMsPerTap;
                GameLogicProbe::SetTime(now);
                if (JewelNode* jewel = logic->GetMaxValueJewelNode()) {
                    const engine::Point cell = board->getPosition() +
                                               JewelTableLayer::CalcJewelPosition(jewel->x(), jewel->y()) +
                                               engine::Point(45, 45);
                    d->getInputQueue()->tap(cell);
                }
            }
            stats.Add(zolt::bench::TimedFrame(gl, kFrame));
        }
        stats.Report(state);
        state.counters["score"] = logic->score(true);
        state.PauseTiming();
        StopBoard();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlayMinute)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same minute through the whole game scene: count-down, head-up display, effects, stars and
// hint, the largest-group player tapping every 16 frames, up to time-up.
void BM_PlayScene(benchmark::State& state) {
    const bool gl = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!StartBoard(gl, state)) return;
        engine::Director* d = engine::Director::getInstance();
        Tutorial::instance()->saveState(4, 27);
        GameLogicProbe::Reset();
        RandomWrapper::instance()->Seed(1);
        GameScene* scene = GameScene::create();
        d->replaceScene(scene);
        d->stepFrame(kFrame);
        GameLogic* logic = GameLogic::instance();
        autoplay::LargestGroupPlayer player;
        state.ResumeTiming();
        zolt::bench::FrameStats stats;
        int frames = 0;
        for (; frames < 6000 && logic->game_state() != GAME_STATE_TIME_UP; ++frames) {
            if (JewelTableLayer* board = logic->jewel_table_layer()) {
                if (auto cell = player.NextTap(*logic, *board))
                    d->getInputQueue()->tap(engine::Point(50 + 90 * cell->x, 192 + 90 * cell->y));
            }
            stats.Add(zolt::bench::TimedFrame(gl, kFrame));
        }
        stats.Report(state);
        state.counters["score"] = logic->score(false);
        state.PauseTiming();
        StopBoard();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlayScene)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
