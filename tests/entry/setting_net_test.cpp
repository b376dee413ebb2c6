// The settings screen's update button: the client log goes up first, then the update page or
// text 19.

#include "EntryFixture.h"
#include "entry/SettingLayer.h"
#include "shell/Logger.h"

namespace zolt::test {
namespace {

// Taps the settings screen's update button once for each result of the version check. Every round
// sets the Migration state, opens the screen afresh, writes a log line and taps, then waits for
// the upload request before it looks at the visible outcome.
class SettingUploadTest : public EntryFixture {
protected:
    SettingLayer* open() {
        SceneManager::instance()->ChangeScene(SCENE_SETTING);
        step();
        auto layers = findAll<SettingLayer>(running());
        return layers.empty() ? nullptr : layers[0];
    }
    void tapNode(engine::Node* n) {
        const engine::Rect r = worldRect(n);
        tapAndStep(engine::Point(r.getMidX(), r.getMidY()));
    }
};

TEST_F(SettingUploadTest, TheUpdateButtonUploadsTheLogThenOpensTheUpdateOrSaysThereIsNone) {
    struct Case {
        bool minor;
        const char* image;
    } cases[] = {{false, "setting/update_btn_selected.png"}, {true, "setting/update_btn.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minor);
        // Must come before open(), because the button's image depends on it and is how the button
        // is found.
        Migration::instance()->CheckProcess(0, false, c.minor);
        SettingLayer* layer = open();
        ASSERT_NE(layer, nullptr);
        engine::Node* button = image(c.image);
        ASSERT_NE(button, nullptr);
        // Drops the calls made while opening, so that the single call expected later can only come
        // from the tap.
        platform().clearCalls();
        WriteLog("a line to upload", LOG_INFO);
        // The count runs on across rounds, so the wait is for one more than before the tap.
        const size_t uploads = http->requests().size();
        tapNode(button);
        EXPECT_TRUE(http->waitForRequests(uploads + 1));
        // rfind with position 0 matches only at the start, so whatever follows the prefix is free.
        EXPECT_EQ(http->requests().back().path.rfind("/zolt/log", 0), 0u);
        if (c.minor) {
            ASSERT_EQ(platform().calls().size(), 1u);
            EXPECT_EQ(platform().calls()[0].rfind("OpenWebBrowser(", 0), 0u);
        } else {
            EXPECT_NE(popupWith(text(19)), nullptr);
        }
    }
    takeMessageBoxes();
}

}  // namespace
}  // namespace zolt::test
