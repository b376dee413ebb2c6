// Drawing cost on the headless GL context: 500 sprites from 8 textures, one frame per iteration,
// in two scene-graph orders (textures interleaved, and each texture's sprites together). The
// counter draw_calls is the director's count for one frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/render/GLView.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "support/HeadlessFrame.h"

namespace {

constexpr int kSprites = 500;
constexpr int kTextures = 8;

// Shared body of both benchmarks. Only the texture given to each sprite depends on grouped;
// positions, rotations and the number of sprites are the same, so a difference in the results
// comes from the texture order.
void renderSprites(benchmark::State& state, bool grouped) {
    if (!zolt::bench::StartHeadlessFrame(state)) return;
    engine::Director* d = engine::Director::getInstance();

    std::vector<engine::Texture2D*> textures;
    for (int t = 0; t < kTextures; ++t) {
        std::vector<uint8_t> px(32 * 32 * 4);
        for (size_t i = 0; i < px.size(); i += 4) {
            // One solid colour per texture; the largest index, 7, gives 210 and 45, so both values
            // fit a byte.
            px[i] = static_cast<uint8_t>(t * 30);
            px[i + 1] = static_cast<uint8_t>(255 - t * 30);
            px[i + 2] = 128;
            px[i + 3] = 255;
        }
        auto* tex = new engine::Texture2D();
        tex->initWithData(px.data(), engine::PixelFormat::RGBA8888, 32, 32, engine::Size(32, 32));
        textures.push_back(tex);
    }
    engine::Scene* scene = engine::Scene::create();
    d->runWithScene(scene);
    for (int i = 0; i < kSprites; ++i) {
        // Grouped, sprites 0 to 62 get texture 0 (62 * 8 / 500 = 0) and sprite 63 starts texture 1
        // (504 / 500 = 1). Interleaved, neighbours differ: sprite 62 gets texture 6 and sprite 63
        // texture 7.
        const int t = grouped ? i * kTextures / kSprites : i % kTextures;
        engine::Sprite* s = engine::Sprite::createWithTexture(textures[static_cast<size_t>(t)]);
        // The products wrap at 640 and 960 to scatter the sprites: sprite 20 lands at (100, 100).
        s->setPosition(engine::Point(static_cast<float>((i * 37) % 640), static_cast<float>((i * 53) % 960)));
        s->setRotation(static_cast<float>(i % 90));
        scene->addChild(s);
    }
    d->stepFrame(0);
    for (auto _ : state) {
        zolt::bench::DrawFrame(1.0f / 64);
    }
    state.counters["draw_calls"] = d->getDrawCalls();
    d->reset();
    // The benchmark's own references are held until after the reset, so the textures last as long
    // as the scene that draws them.
    for (engine::Texture2D* t : textures) t->release();
}

void BM_Render500Sprites8TexturesInterleaved(benchmark::State& state) { renderSprites(state, false); }
void BM_Render500Sprites8TexturesGrouped(benchmark::State& state) { renderSprites(state, true); }

}  // namespace

BENCHMARK(BM_Render500Sprites8TexturesInterleaved)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Render500Sprites8TexturesGrouped)->Unit(benchmark::kMillisecond);
