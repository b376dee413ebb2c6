/*
 * Builds and removes the engine state around each drawing test in two layers: a temporary
 * directory with emptied caches, and on top of it a headless GL view installed in the director.
 * Each SetUp and TearDown calls its base first, so on the way out the caches are destroyed before
 * the view is taken from the director and destroyed. Tests write their input through resource()
 * and check the drawn frame through pixelAt() or designPixel().
 */
#include "support/render/GLHarness.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>

#include "engine/base/Director.h"
#include "engine/render/GLView.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/TextureCache.h"
#include "engine/text/FontCache.h"

namespace zolt::test {

void RenderHarness::SetUp() {
    EngineHarness::SetUp();
    // mkdtemp writes the final name into this array, so it cannot be a literal; the path is copied
    // to dir_ before the array goes away.
    char tmpl[] = "/tmp/zolt_render_XXXXXX";
    const char* d = mkdtemp(tmpl);
    ASSERT_NE(d, nullptr);
    dir_ = std::string(d) + "/";
}

void RenderHarness::TearDown() {
    EngineHarness::TearDown();
    engine::TextureCache::destroyInstance();
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureReloadRegistry::destroyInstance();
    engine::ShaderCache::destroyInstance();
    engine::FontCache::destroyInstance();
    // dir_ is still empty when no directory could be made, and then there is nothing to remove.
    if (!dir_.empty()) {
        const std::string cmd = "rm -rf '" + dir_ + "'";
        if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "cannot remove " << dir_;
    }
}

void GLHarness::SetUp() {
    RenderHarness::SetUp();
    engine::GLView* v = view();
    v->setFrameSize(static_cast<float>(frameWidth_), static_cast<float>(frameHeight_));
    v->setDesignResolutionSize(640, 960, engine::ResolutionPolicy::ShowAll);
    ASSERT_TRUE(v->createHeadlessContext()) << "no headless GL context";
    director()->setOpenGLView(v);
    director()->setRenderer(v);
    director()->setGLDefaultValues();
}

void GLHarness::TearDown() {
    RenderHarness::TearDown();  // caches go while the context lives
    director()->setRenderer(nullptr);
    director()->setOpenGLView(nullptr);
    engine::GLView::destroyInstance();
}

engine::GLView* GLHarness::view() {
    return engine::GLView::sharedOpenGLView();
}

Pixel GLHarness::pixelAt(int x, int y) {
    std::vector<uint8_t> px;
    // A failed read gives -1 in each channel, a value that no byte read from the frame has.
    if (!view()->readPixels(x, y, 1, 1, px)) return {-1, -1, -1, -1};
    return {px[0], px[1], px[2], px[3]};
}

Pixel GLHarness::designPixel(float x, float y) {
    // Show-all scales both axes alike, so the x scale serves for y too. With a viewport origin of
    // (0, 20) and scale 2, design point (10.5, 30) reads frame pixel (21, 80).
    const engine::Rect vp = view()->getViewPortRect();
    const float s = view()->getScaleX();
    return pixelAt(static_cast<int>(std::floor(vp.origin.x + x * s)),
                   static_cast<int>(std::floor(vp.origin.y + y * s)));
}

std::string RenderHarness::resource(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = dir_ + name;
    // The name may hold subdirectories: "ani/a.swf" first creates ani. A slash is always found
    // because dir_ ends in one.
    const size_t slash = path.find_last_of('/');
    const std::string cmd = "mkdir -p '" + path.substr(0, slash) + "'";
    if (std::system(cmd.c_str()) != 0 || !writeFile(path, bytes)) ADD_FAILURE() << "cannot write " << path;
    return path;
}

std::string RenderHarness::resource(const std::string& name, const std::string& text) {
    return resource(name, std::vector<uint8_t>(text.begin(), text.end()));
}

::testing::AssertionResult near(const Pixel& p, const Pixel& e, int tolerance) {
    if (std::abs(p.r - e.r) <= tolerance && std::abs(p.g - e.g) <= tolerance &&
        std::abs(p.b - e.b) <= tolerance && std::abs(p.a - e.a) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ") expected (" << e.r << ", "
           << e.g << ", " << e.b << ", " << e.a << ") within " << tolerance;
}

}  // namespace zolt::test
