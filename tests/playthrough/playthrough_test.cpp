// The play-through driver on small screens without a server: it confirms a question with its
// Yes, stops at the failure notices of standard error, and times out on a screen that does not
// move on, naming the step and the screen. Each ends with the summary file.

#include "playthrough/PlayThrough.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/actions/ActionInstant.h"
#include "engine/base/Log.h"
#include "engine/base/MessageBox.h"
#include "engine/render/GLView.h"
#include "shell/SceneManager.h"
#include "shell/TextManager.h"
#include "support/game/GameHarness.h"
#include "widgets/PopupTextYesNo.h"

namespace zolt::test {
namespace {

using engine::hostdriver::Status;

// Runs the driver against real scenes, taking turns with the frames. The driver is started in
// SetUp in its default mode and writes its summary into the test's writable folder.
class PlayThroughTest : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        if (!useGeneratedResources()) GTEST_SKIP() << "generated resources not built";
        TextManager::instance()->Init();
        engine::GLView* view = engine::GLView::sharedOpenGLView();
        view->setFrameSize(640, 960);
        view->setDesignResolutionSize(640, 960, engine::ResolutionPolicy::ShowAll);
        std::string error;
        ASSERT_TRUE(driver.Start("", writableDir(), error)) << error;
    }
    // Driver and frame in turn, as the host runs them; the status once it ends, else Running.
    Status run(int frames) {
        // The driver looks first and the frame follows, so a run that has ended gets no further
        // frame. Reaching the frame limit is no failure and answers Running.
        for (int i = 0; i < frames; ++i) {
            const Status status = driver.Frame(message);
            if (status != Status::Running) return status;
            step();
        }
        return Status::Running;
    }
    std::string summary() const {
        // A missing file gives an empty text, so a search in it fails instead of the read.
        std::ifstream in(writableDir() + "summary.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    playthrough::PlayThrough driver;
    std::string message;
};

TEST_F(PlayThroughTest, ModesAndFailureNotices) {
    // Starts as true so that the empty mode is seen to write false and not just to leave the value
    // alone.
    bool skip = true;
    EXPECT_TRUE(playthrough::ParseMode("", skip));
    EXPECT_FALSE(skip);
    EXPECT_TRUE(playthrough::ParseMode("skip", skip));
    EXPECT_TRUE(skip);
    EXPECT_FALSE(playthrough::ParseMode("fast", skip));
    std::string error;
    playthrough::PlayThrough other;
    EXPECT_FALSE(other.Start("fast", writableDir(), error));
    EXPECT_NE(error.find("fast"), std::string::npos);
    // The folder must already exist: the driver refuses to start rather than create it.
    EXPECT_FALSE(other.Start("", writableDir() + "no/such/folder", error));

    // Pairs of near misses: the same file line ending in "read" is no failure, nor is the
    // assertion text further along the line, nor a sprite message without the bad rectangle.
    const struct {
        const char* line;
        bool fails;
    } lines[] = {
        {"Get data from file(/res/common/x.png) failed", true},
        {"Assert error: JewelNode::Init failed", true},
        {"Sprite: texture rectangle (0, 0, 90, 90) reaches outside game/x.png (64 x 64)", true},
        {"Get data from file(/res/a.png) read", false},
        {"note: Assert error earlier", false},
        {"Sprite: made from game/x.png", false},
    };
    for (const auto& l : lines) EXPECT_EQ(playthrough::IsFailureNotice(l.line), l.fails) << l.line;
}

TEST_F(PlayThroughTest, ALoggedNoticeOrAnAssertionBoxFailsTheRun) {
    startScene();
    ASSERT_EQ(run(4), Status::Running);
    // Reaches the driver through the log alone; the run above shows that the same scene gave no
    // failure before.
    engine::log("Get data from file(%s) failed", "/res/gone.png");
    EXPECT_EQ(run(2), Status::Failed);
    EXPECT_EQ(message, "standard error: Get data from file(/res/gone.png) failed");
    EXPECT_NE(summary().find("play-through: failed: standard error: Get data from file"), std::string::npos)
        << summary();

    // The box is written as before and fails a new run.
    playthrough::PlayThrough second;
    std::string error;
    // A new driver is needed because the first has already ended with its failure.
    ASSERT_TRUE(second.Start("", writableDir(), error));
    engine::MessageBox("bad jewel", "Assert error");
    // No frame is stepped here: the driver's very first look must already find the notice. The box
    // takes its text first and its title second, but the notice puts the title in front.
    EXPECT_EQ(second.Frame(message), Status::Failed);
    EXPECT_EQ(message, "standard error: Assert error: bad jewel");
}

TEST_F(PlayThroughTest, AQuestionIsConfirmedWithItsYes) {
    engine::Scene* scene = startScene();
    int yes = 0, no = 0;
    scene->addChild(PopupTextYesNo::create("Go on?", engine::CallFunc::create([&] { ++yes; }),
                                           engine::CallFunc::create([&] { ++no; })));
    step();
    // Three seconds at 64 frames a second, long enough to show that the question is confirmed once
    // and not again on later frames.
    EXPECT_EQ(run(64 * 3), Status::Running);
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(no, 0);
}

TEST_F(PlayThroughTest, AScreenThatDoesNotMoveOnTimesOutNamingTheStepAndTheScreen) {
    SceneManager::instance()->ChangeScene(SCENE_FIND_FRIEND);
    step();
    // 59 s lies just under the 60 s limit and the next 2 s cross it, so the two runs together pin
    // the limit from both sides.
    EXPECT_EQ(run(64 * 59), Status::Running);
    EXPECT_EQ(run(64 * 2), Status::Failed);
    EXPECT_EQ(
        message.rfind("timed out after 60 s on FindFriendScene at step: waiting on a screen with no rule", 0),
        0u)
        << message;
    // The line ends right after the one name, so no other screen may have been visited.
    EXPECT_NE(summary().find("screens visited: FindFriendScene\n"), std::string::npos) << summary();
}

}  // namespace
}  // namespace zolt::test
