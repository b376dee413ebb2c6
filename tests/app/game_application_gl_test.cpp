// GL re-creation: a second renderer initialisation with a context rebuilds GL state and posts
// the foreground notification once, and launches nothing again.
#include <gtest/gtest.h>

#include "app/GameApplication.h"
#include "engine/base/NotificationCenter.h"
#include "engine/host/Application.h"
#include "engine/render/GLView.h"
#include "shell/SceneType.h"
#include "support/game/GameHarness.h"
#include "support/game/SceneLookup.h"

using namespace zolt::test;

namespace {

// Stands in for the game's own listeners and counts deliveries, so the test can tell one posting
// from none or two.
class Observer : public engine::Ref {
public:
    void seen(engine::Ref*) { ++count; }
    int count = 0;
};

class GameApplicationGlTest : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        engine::GLView* view = engine::GLView::sharedOpenGLView();
        view->setFrameSize(640, 960);
        ASSERT_TRUE(view->createHeadlessContext());
        // The view gets its frame size and a context before the director receives it, so
        // startGame() in the test finds a renderer already in place.
        director()->setRenderer(view);
    }
    // The harness is torn down while the context still exists, and the context goes last.
    void TearDown() override {
        GameHarness::TearDown();
        engine::GLView::sharedOpenGLView()->destroyGLContext();
    }
};

TEST_F(GameApplicationGlTest, ASecondInitialisationReloadsGlStateOnly) {
    Observer observer;
    engine::NotificationCenter::getInstance()->addObserver(
        &observer, static_cast<engine::NotificationSelector>(&Observer::seen), "event_come_to_foreground",
        nullptr);
    startGame();
    EXPECT_EQ(observer.count, 0);  // not at the first start
    engine::Application* app = engine::Application::getInstance();
    engine::Scene* loading = director()->getRunningScene();
    ASSERT_EQ(sceneTypeOf(loading), SCENE_LOADING);

    engine::GLView::sharedOpenGLView()->destroyGLContext();
    ASSERT_TRUE(engine::GLView::sharedOpenGLView()->createHeadlessContext());
    GameRendererInit(640, 960);
    EXPECT_EQ(engine::Application::getInstance(), app);
    // Checked before the next step, as a scene change takes effect only a frame later. The running
    // scene compared after step() covers the same point from the other side.
    EXPECT_EQ(director()->getPendingScene(), nullptr);
    EXPECT_EQ(observer.count, 1);
    step();
    EXPECT_EQ(director()->getRunningScene(), loading);
    EXPECT_EQ(observer.count, 1);
    // The observer lives on this test's stack and was registered by address, so it is taken off
    // the list before it goes out of scope.
    engine::NotificationCenter::getInstance()->removeAllObservers(&observer);
}

}  // namespace
