#pragma once
// The GL fixture of the look tests (widgets and screens): the generated resource tree as resource
// root (the test skips without it), the game's random source seeded, a screen with the lobby
// background under what is drawn, and the frame written as PNG when a test fails (or on request).

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "assets/ImageWriter.h"
#include "engine/base/FileUtils.h"
#include "engine/render/GLView.h"
#include "engine/render/Sprite.h"
#include "shell/RandomWrapper.h"
#include "support/game/FailureFrames.h"
#include "support/game/GameHarness.h"
#include "support/render/GLHarness.h"

namespace zolt::test {

class LookHarness : public GLHarness {
protected:
    void SetUp() override {
        GLHarness::SetUp();
        if (!GameHarness::hasGeneratedResources()) GTEST_SKIP() << "no generated resource tree";
        engine::FileUtils::getInstance()->setResourceRoot(GameHarness::generatedResourceDir());
        RandomWrapper::instance()->Seed(1);
    }
    void TearDown() override {
        if (HasFailure()) writeFailureFrame(frame(), frameWidth_, frameHeight_);
        RandomWrapper::instance()->Seed(1);
        GLHarness::TearDown();
    }

    // A screen under the widget: the lobby background.
    engine::Scene* screen() {
        engine::Scene* scene = startScene();
        engine::Sprite* back = engine::Sprite::create("back_normal.jpg");
        back->setAnchorPoint(engine::Point(0, 0));
        scene->addChild(back);
        return scene;
    }

    // The last drawn frame as RGBA rows top to bottom; empty when it cannot be read.
    std::vector<uint8_t> frame() {
        std::vector<uint8_t> px;
        if (view() == nullptr || !view()->readPixels(0, 0, frameWidth_, frameHeight_, px)) return {};
        std::vector<uint8_t> rows(px.size());
        const size_t stride = static_cast<size_t>(frameWidth_) * 4;
        for (int y = 0; y < frameHeight_; ++y)
            std::copy_n(&px[static_cast<size_t>(frameHeight_ - 1 - y) * stride], stride, &rows[y * stride]);
        return rows;
    }

    // Writes the frame to /tmp/zolt_look_<name>.png when ZOLT_DUMP_FRAMES is set.
    void dump(const char* name) {
        if (std::getenv("ZOLT_DUMP_FRAMES") == nullptr) return;
        const std::vector<uint8_t> rows = frame();
        ASSERT_FALSE(rows.empty());
        assets::writeFile(std::string("/tmp/zolt_look_") + name + ".png",
                          assets::encodePng(rows, frameWidth_, frameHeight_));
    }

    static bool same(const Pixel& a, const Pixel& b) { return near(a, b, 3); }
};

}  // namespace zolt::test
