#pragma once
// The GL fixture of the widget look tests: the generated resource tree as resource root (the test
// skips without it), the game's random source seeded, a screen with the lobby background under
// the widget, and frames written to /tmp as PNG when ZOLT_DUMP_FRAMES is set.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "assets/ImageWriter.h"
#include "engine/base/FileUtils.h"
#include "engine/render/GLView.h"
#include "engine/render/Sprite.h"
#include "shell/RandomWrapper.h"
#include "support/game/GameHarness.h"
#include "support/render/GLHarness.h"

namespace zolt::test {

class WidgetLookHarness : public GLHarness {
protected:
    void SetUp() override {
        GLHarness::SetUp();
        if (!GameHarness::hasGeneratedResources()) GTEST_SKIP() << "no generated resource tree";
        engine::FileUtils::getInstance()->setResourceRoot(GameHarness::generatedResourceDir());
        RandomWrapper::instance()->Seed(1);
    }
    void TearDown() override {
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

    // Writes the frame to /tmp/zolt_look_<name>.png when ZOLT_DUMP_FRAMES is set.
    void dump(const char* name) {
        if (std::getenv("ZOLT_DUMP_FRAMES") == nullptr) return;
        std::vector<uint8_t> px;
        ASSERT_TRUE(view()->readPixels(0, 0, frameWidth_, frameHeight_, px));
        std::vector<uint8_t> rows(px.size());
        const size_t stride = static_cast<size_t>(frameWidth_) * 4;
        for (int y = 0; y < frameHeight_; ++y)
            std::copy_n(&px[static_cast<size_t>(frameHeight_ - 1 - y) * stride], stride, &rows[y * stride]);
        writeFile(std::string("/tmp/zolt_look_") + name + ".png", encodePng(rows, frameWidth_, frameHeight_));
    }

    static bool same(const Pixel& a, const Pixel& b) { return near(a, b, 3); }
};

}  // namespace zolt::test
