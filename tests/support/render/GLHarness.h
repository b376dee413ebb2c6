#pragma once
// Fixture for drawing tests: the engine harness plus a headless EGL context of a given frame
// size installed as the director's GL view and renderer, a per-test resource directory, and
// readback of frame pixels.
#include <string>
#include <vector>

#include "assets/ImageWriter.h"
#include "support/engine/EngineHarness.h"

namespace engine {
class GLView;
}

namespace zolt::test {

// The image encoders, shared with the resource generator.
using namespace zolt::assets;

struct Pixel {
    int r, g, b, a;
};

// Headless: a per-test resource directory; the render caches are emptied afterwards.
class RenderHarness : public EngineHarness {
protected:
    void SetUp() override;
    void TearDown() override;
    // Writes a resource file under the test's directory; returns its full path.
    std::string resource(const std::string& name, const std::vector<uint8_t>& bytes);
    std::string resource(const std::string& name, const std::string& text);
    const std::string& resourceDir() const { return dir_; }

private:
    std::string dir_;
};

class GLHarness : public RenderHarness {
protected:
    void SetUp() override;
    void TearDown() override;
    // Frame size for the context, before SetUp runs (default 640x960).
    int frameWidth_ = 640;
    int frameHeight_ = 960;

    engine::GLView* view();
    // Frame pixel, origin bottom left.
    Pixel pixelAt(int x, int y);
    // Pixel at a design point (show-all applied).
    Pixel designPixel(float x, float y);
};

// Pixel equality within a tolerance per channel.
::testing::AssertionResult near(const Pixel& p, const Pixel& expected, int tolerance = 1);

}  // namespace zolt::test
