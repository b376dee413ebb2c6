// One frame on the headless GL context: 49 looping 90 x 90 animations in a 7 x 7 grid (two
// bitmaps each: a picture and a bar that grows every frame), against 49 plain sprites of the
// same size. The counter draw_calls is the director's count for one frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "CreateDovraObject.h"
#include "DovraLibManager.h"
#include "SwfAni.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/nodes/Scene.h"
#include "engine/render/GLView.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "assets/SwfTagWriter.h"
#include "assets/SwfWriter.h"
#include "support/HeadlessFrame.h"

namespace swf = zolt::assets::swf;

namespace {

constexpr int kSide = 90;
constexpr int kGrid = 7;
constexpr int kFrames = 12;

// Writes four bytes a pixel with alpha first, the order DefineBitsLossless2 uses. That tag takes
// premultiplied colours, and alpha 255 leaves r, g and b unchanged by it. The cast widens w before
// the product is formed.
swf::Bytes Argb(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    swf::Bytes px(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = 255;
        px[i + 1] = r;
        px[i + 2] = g;
        px[i + 3] = b;
    }
    return px;
}

// A 90 x 90 stage: a picture at depth 1 and a 90 x 8 bar at depth 2 whose x-scale grows.
swf::Bytes LoopMovie() {
    using namespace zolt::assets::swf;
    // Bitmaps 1 and 3 come before shapes 2 and 4, which refer to them by id. Shape sizes are in
    // twips, 20 to a pixel, so 90 pixels become 1800.
    Bytes tags = Concat(
        {Tag(kDefineBitsLossless2,
             DefineBitsLosslessBody(1, 5, kSide, kSide, Zlib(Argb(kSide, kSide, 40, 120, 200)))),
         Tag(kDefineShape, BitmapRectShapeBody(kDefineShape, 2, 1, kSide * 20, kSide * 20)),
         Tag(kDefineBitsLossless2, DefineBitsLosslessBody(3, 5, kSide, 8, Zlib(Argb(kSide, 8, 250, 220, 0)))),
         Tag(kDefineShape, BitmapRectShapeBody(kDefineShape, 4, 3, kSide * 20, 8 * 20))});
    for (int f = 0; f < kFrames; ++f) {
        PlaceObject bar;
        bar.depth = 2;
        bar.has_matrix = true;
        bar.matrix.has_scale = true;
        // Runs from 1/12 in the first frame to 12/12 in the last, so the drawn bar grows from 7.5
        // to 90 pixels and shrinks back when the movie loops.
        bar.matrix.scale_x = ToFixed16((f + 1) / static_cast<double>(kFrames));
        // (90 - 8) * 20 = 1640 twips, which puts the 8-pixel bar on the bottom edge, as y grows
        // downwards in SWF.
        bar.matrix.translate_y = (kSide - 8) * 20;
        // The picture is placed once: a display list keeps a character until it is removed or
        // replaced, so later frames carry only the bar's new matrix.
        if (f == 0) {
            Bytes picture = Tag(kPlaceObject2, [] {
                PlaceObject p;
                p.depth = 1;
                p.character_id = 2;
                return PlaceObjectBody(p);
            }());
            bar.character_id = 4;
            tags = Concat({tags, picture});
        } else {
            // With move set and no character id, the tag alters what already stands at depth 2
            // instead of placing a second bar.
            bar.move = true;
        }
        tags = Concat({tags, Tag(kPlaceObject2, PlaceObjectBody(bar)), ShowFrameTag()});
    }
    Header header;
    header.frame = {0, kSide * 20, 0, kSide * 20, -1};
    header.frame_count = kFrames;
    return CompressedFile(header, Concat({tags, EndTag()}));
}

// On false a benchmark must return before it touches the director.
bool SetUpContext(benchmark::State& state) {
    if (!zolt::bench::StartHeadlessFrame(state)) return false;
    CSingleton<DovraLibManager>::Get()->Init(33);
    return true;
}

// Fills the grid row by row by integer division: i = 8 gives column 1, row 1, hence (140, 290).
// The pitch equals kSide, so neighbours touch without overlapping.
engine::Point Cell(int i) {
    return engine::Point(50.0f + (i % kGrid) * 90.0f, 200.0f + (i / kGrid) * 90.0f);
}

void RunFrames(benchmark::State& state) {
    engine::Director* d = engine::Director::getInstance();
    // This step runs before the timed loop, so its cost stays out of the measurement.
    d->stepFrame(0);
    for (auto _ : state) {
        zolt::bench::DrawFrame(1.0f / 60);
    }
    // Read before reset, while the director still holds the count of the last frame.
    state.counters["draw_calls"] = d->getDrawCalls();
    d->reset();
}

void BM_Frame49LoopingAnimations(benchmark::State& state) {
    if (!SetUpContext(state)) return;
    // mkdtemp overwrites the X characters in place, so this must be a writable array, and dir
    // points into it.
    char dir_template[] = "/tmp/zolt_swf_bench_XXXXXX";
    const char* dir = mkdtemp(dir_template);
    if (dir == nullptr) {
        state.SkipWithError("no temporary directory");
        return;
    }
    // Must precede the loading below, which names the movie by a path relative to this root.
    engine::FileUtils::getInstance()->setResourceRoot(dir);
    std::string folder = std::string(dir) + "/ani";
    engine::FileUtils::createDirectories(folder);
    swf::WriteFile(folder + "/bench.swf", LoopMovie());

    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    for (int i = 0; i < kGrid * kGrid; ++i) {
        SwfAni* ani = CreateDovraObject<SwfAni>("ani/bench.swf", true);
        if (ani == nullptr) {
            state.SkipWithError("the animation did not load");
            return;
        }
        ani->setPosition(Cell(i));
        scene->addChild(ani);
    }
    RunFrames(state);
    std::system((std::string("rm -rf '") + dir + "'").c_str());
}

void BM_Frame49Sprites(benchmark::State& state) {
    if (!SetUpContext(state)) return;
    std::vector<uint8_t> px(kSide * kSide * 4, 200);
    auto* texture = new engine::Texture2D();
    texture->initWithData(px.data(), engine::PixelFormat::RGBA8888, kSide, kSide, engine::Size(kSide, kSide));
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    for (int i = 0; i < kGrid * kGrid; ++i) {
        engine::Sprite* s = engine::Sprite::createWithTexture(texture);
        s->setPosition(Cell(i));
        scene->addChild(s);
    }
    RunFrames(state);
    // Drops the reference that came with new, after the frames that draw from this texture are
    // done.
    texture->release();
}

}  // namespace

BENCHMARK(BM_Frame49LoopingAnimations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame49Sprites)->Unit(benchmark::kMillisecond);
