// Start-up as a host does it, the background and foreground callbacks, and the end of the
// application object.
#include <gtest/gtest.h>

#include "DovraLibManager.h"
#include "app/GameApplication.h"
#include "engine/actions/ActionInstant.h"
#include "engine/base/Director.h"
#include "engine/host/Application.h"
#include "engine/render/GLView.h"
#include "foundation/Singleton.h"
#include "net/MobileNetwork.h"
#include "net/PacketReceiverNode.h"
#include "network/MobileSender.h"
#include "shell/EnvSoundNode.h"
#include "shell/LoggerNode.h"
#include "shell/SceneManager.h"
#include "shell/SoundSystem.h"
#include "support/game/GameHarness.h"
#include "support/game/PlainScenes.h"
#include "support/game/SceneLookup.h"
#include "widgets/KeyBackClickExit.h"

using namespace zolt::test;

namespace {

class GameApplicationTest : public GameHarness {
protected:
    // The music calls since the last take.
    std::vector<std::string> takeMusicOps() {
        // Filters by the operation's name, so pauses and resumes of the music stay and effect
        // calls drop out. The underlying take covers all audio calls, so the ones filtered out
        // here are gone for a later take as well.
        std::vector<std::string> out;
        for (const engine::AudioCall& call : takeAudioCalls())
            if (call.op.find("BackgroundMusic") != std::string::npos) out.push_back(call.op);
        return out;
    }
};

TEST_F(GameApplicationTest, TheFirstInitialisationLaunchesTheGameWithTheLoadingScene) {
    ASSERT_EQ(director()->getOpenGLView(), nullptr);
    // Clears the table for this test, so that reaching the loading scene below shows the launch
    // put it back.
    SceneManager::InstallTable(nullptr);  // the launch installs the scene table itself
    GameRendererInit(480, 800);
    auto* app = dynamic_cast<GameApplication*>(engine::Application::getInstance());
    ASSERT_NE(app, nullptr);
    EXPECT_TRUE(app->hasLaunched());
    engine::GLView* view = engine::GLView::sharedOpenGLView();
    EXPECT_EQ(director()->getOpenGLView(), view);
    EXPECT_EQ(view->getFrameSize().width, 480);
    EXPECT_EQ(view->getFrameSize().height, 800);
    EXPECT_EQ(view->getDesignResolutionSize().width, 640);
    EXPECT_EQ(view->getDesignResolutionSize().height, 960);
    // The interval is a float quotient widened to double. 1.0f / 60 and 1.0 / 60 differ in their
    // last digits, so the expected value is computed the same way and the exact comparison holds.
    EXPECT_EQ(director()->getAnimationInterval(), static_cast<double>(1.0f / 60));
    EXPECT_EQ(CSingleton<DovraLibManager>::Get()->frame_length(), 33u);
    EXPECT_EQ(director()->getRunningScene(), nullptr);  // a frame later

    // The launch only queues the loading scene. The first frame makes it the running one, and its
    // helper nodes can be looked up after that.
    step();
    engine::Scene* scene = director()->getRunningScene();
    ASSERT_EQ(sceneTypeOf(scene), SCENE_LOADING);
    EXPECT_EQ(scene->getTag(), 1);
    EXPECT_EQ(findAll<EnvSoundNode>(scene).size(), 1u);
    EXPECT_EQ(findAll<KeyBackClickExit>(scene).size(), 1u);
    EXPECT_EQ(findAll<LoggerNode>(scene).size(), 1u);
    EXPECT_EQ(PacketReceiverNode::instance()->getParent(), scene);
    EXPECT_EQ(scene->getUserObject(), static_cast<engine::Ref*>(SceneManager::instance()->go_to_loading()));
}

TEST_F(GameApplicationTest, BackgroundPausesAndForegroundResumesWhatWasOn) {
    // The four pairs cross the kind of scene with the music setting. They run on one application
    // object, so each pass has to end resumed for the next one to start from a running director.
    struct Case {
        bool game;
        bool music;
    } cases[] = {{false, true}, {false, false}, {true, true}, {true, false}};
    startGame();
    SceneManager::SetCreateFunction(SCENE_RANKING, &PlainRankingScene);
    engine::Application* app = engine::Application::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.game ? "game" : "hub") + (c.music ? ", music on" : ", music off"));
        SceneManager::instance()->ChangeScene(c.game ? SCENE_GAME : SCENE_RANKING);
        step();
        SoundSystem::setBGMEnabled(c.music);
        // Throws away the calls caused by the scene change and the music setting, leaving the next
        // take with those of the background callback alone.
        takeAudioCalls();

        // The pause is sent even with the music switched off, while the resume further down is
        // sent only with it on. In the hub one pause is expected, in the game two.
        app->applicationDidEnterBackground();
        // In the game the pause popup pauses the game music too.
        EXPECT_EQ(takeMusicOps(), std::vector<std::string>(c.game ? 2 : 1, "pauseBackgroundMusic"));
        EXPECT_FALSE(director()->isAnimating());
        EXPECT_TRUE(director()->isPaused());

        app->applicationWillEnterForeground();
        EXPECT_EQ(takeMusicOps(),
                  c.music ? std::vector<std::string>{"resumeBackgroundMusic"} : std::vector<std::string>{});
        EXPECT_TRUE(director()->isAnimating());
        EXPECT_FALSE(director()->isPaused());
        EXPECT_TRUE(director()->takeZeroDeltaRequest());  // the time away never reaches the game
        EXPECT_EQ(runningSceneType(), c.game ? SCENE_GAME : SCENE_RANKING);
    }
    takeMessageBoxes();  // the game screen's animations are not in this test's resources
    // The last case leaves the music off, so the setting is put back for whatever runs next in
    // this process.
    SoundSystem::setBGMEnabled(true);
}

TEST_F(GameApplicationTest, TheEndStopsTheSenderThreadAndTheAudio) {
    startGame();
    // The pointer is fetched before the application is deleted and read again afterwards, so the
    // sender object has to outlive the application.
    MobileSender* sender = CSingleton<MobileSender>::Get();
    // Init() is what gets the sender thread running. The assertion after it makes sure the stop
    // checked below had something to stop.
    CSingleton<MobileNetwork>::Get()->Init("127.0.0.1", 9, ZoltNetworkErrorCallbackFunc);
    ASSERT_TRUE(sender->IsRunning());
    takeAudioCalls();
    // Deleting the object is the end of the application. The audio calls were taken just before,
    // so an "end" found later comes from this deletion.
    delete engine::Application::getInstance();
    EXPECT_EQ(engine::Application::getInstance(), nullptr);
    EXPECT_FALSE(sender->IsRunning());
    bool ended = false;
    for (const engine::AudioCall& call : audioCalls()) ended = ended || call.op == "end";
    EXPECT_TRUE(ended);
}

}  // namespace
