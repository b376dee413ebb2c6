#pragma once
// The common start of the GL benchmarks: a reset director drawing into a headless 640 x 960
// context. False (with the benchmark marked skipped) when no context can be made.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/base/Director.h"
#include "engine/render/GLView.h"

namespace zolt::bench {

inline bool StartHeadlessFrame(benchmark::State& state) {
    engine::Director* d = engine::Director::getInstance();
    d->reset();
    engine::GLView* view = engine::GLView::sharedOpenGLView();
    view->setFrameSize(640, 960);
    if (!view->hasGLContext() && !view->createHeadlessContext()) {
        state.SkipWithError("no headless GL context");
        return false;
    }
    d->setOpenGLView(view);
    d->setRenderer(view);
    d->setGLDefaultValues();
    return true;
}

// One frame: a step of dt, drawn and finished (the one-pixel read waits for the GPU).
inline void DrawFrame(float dt) {
    engine::Director::getInstance()->stepFrame(dt);
    engine::GLView* view = engine::GLView::sharedOpenGLView();
    view->swapBuffers();
    std::vector<uint8_t> px;
    view->readPixels(0, 0, 1, 1, px);
    benchmark::DoNotOptimize(px.data());
}

}  // namespace zolt::bench
