// The loading layer's parts on their own: the lock counter, the preload walk, the hand-over of
// stored tutorial stages the script does not know, the login-sync body and answer, and the
// falling dust without its pictures.

#include <filesystem>

#include "EntryFixture.h"
#include "engine/base/FileUtils.h"
#include "engine/base/UserDefault.h"
#include "engine/input/IMEDispatcher.h"
#include "engine/services/HttpRequest.h"
#include "engine/services/HttpResponse.h"
#include "entry/DropParticleHelperNode.h"
#include "entry/LoadingSnowLayer.h"
#include "entry/LoginSync.h"
#include "shell/SoundSystem.h"
#include "shell/Tutorial.h"

namespace zolt::test {
namespace {

class LoadingLayerTest : public EntryScreens {
protected:
    // A loading layer in a plain running scene, its own timed steps stopped.
    LoadingLayer* host() {
        engine::Scene* scene = startScene();
        LoadingLayer* layer = LoadingLayer::create();
        scene->addChild(layer);
        layer->stopAllActions();
        step();
        return layer;
    }
    int preloads(const std::vector<engine::AudioCall>& calls, const char* op) {
        int n = 0;
        for (const auto& c : calls) n += c.op == op ? 1 : 0;
        return n;
    }
};

TEST_F(LoadingLayerTest, OnlyTheUnlockThatReachesZeroRunsTheNextStep) {
    LoadingLayer* layer = host();
    layer->LockLoading(2);
    layer->UnlockLoading();
    EXPECT_EQ(layer->step(), 0);
    layer->UnlockLoading();  // the tutorial's first step: the pre-game check
    EXPECT_EQ(layer->step(), 1);
    EXPECT_EQ(layer->lock_count(), 1);
    layer->UnlockLoading();  // the check's own unlock: the contacts, then the preload
    EXPECT_EQ(layer->step(), 2);
    EXPECT_EQ(layer->lock_count(), 1);
    layer->UnlockLoading();
    layer->UnlockLoading();  // below zero: nothing
    EXPECT_EQ(layer->step(), 3);
    takeMessageBoxes();
}

TEST_F(LoadingLayerTest, ThePreloadTakes61FramesUnlocksOnceAndLoadsSoundsOnlyWhenSwitchedOn) {
    // First over a root without the table's first animation (the player caches what it parsed
    // for the whole process, so this walk comes first): one box, and the walk goes on.
    std::filesystem::copy(
        generatedResourceDir(), resourceDir(),
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(resourceDir() + "ani/block_boom.swf");
    engine::FileUtils::getInstance()->setResourceRoot(resourceDir());
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        SoundSystem::setBGMEnabled(on);
        SoundSystem::setEffectEnabled(on);
        LoadingLayer* layer = host();
        layer->LockLoading(2);  // the unlock at the end leaves 1: nothing runs after it
        takeAudioCalls();
        takeMessageBoxes();
        layer->StartResourcePreLoading();
        step(60);
        EXPECT_EQ(layer->preload_index(), 60);
        EXPECT_EQ(layer->lock_count(), 2);
        step();
        EXPECT_EQ(layer->preload_index(), 61);
        EXPECT_EQ(layer->lock_count(), 1);
        step(10);
        EXPECT_EQ(layer->preload_index(), 61);
        EXPECT_EQ(layer->lock_count(), 1);
        const auto calls = takeAudioCalls();
        EXPECT_EQ(preloads(calls, "preloadBackgroundMusic"), on ? 3 : 0);
        EXPECT_EQ(preloads(calls, "preloadEffect"), on ? 24 : 0);
        const auto boxes = takeMessageBoxes();
        if (on) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].second, "Assert error");
        } else {
            EXPECT_TRUE(boxes.empty());
        }
        ASSERT_TRUE(useGeneratedResources());
    }
}

TEST_F(LoadingLayerTest, StoredTutorialStagesOutsideTheScriptStartTheWelcomeScreen) {
    const std::pair<int, int> stages[] = {{5, 3}, {-1, 0}, {2, 0}, {2, 24}, {2, -1}};
    for (const auto& stage : stages) {
        SCOPED_TRACE(std::to_string(stage.first) + "," + std::to_string(stage.second));
        engine::UserDefault* store = engine::UserDefault::getInstance();
        store->setIntegerForKey("tuto_state", stage.first);
        store->setIntegerForKey("tuto_step", stage.second);
        store->flush();
        LoadingLayer* layer = host();  // its init reads the stored stage
        EXPECT_TRUE(Tutorial::instance()->state());
        layer->LoadingComplete();
        EXPECT_TRUE(layer->getChildren().empty());
        EXPECT_EQ(sceneTypeOf(director()->getPendingScene()), SCENE_WELCOME);
        EXPECT_EQ(Tutorial::instance()->stored_state(), 1);
        EXPECT_EQ(Tutorial::instance()->step(), 0);
        EXPECT_NE(clientLog().find("unknown tutorial stage " + std::to_string(stage.first) + "," +
                                   std::to_string(stage.second)),
                  std::string::npos);
        step();
    }
    takeMessageBoxes();
}

TEST(LoginSyncTest, TheBodyCarriesTheEncodedIdAndTheAnswerIsReadByPosition) {
    std::string body;
    ASSERT_TRUE(MakeLoginSyncBody("zolt_uc_4", &body));
    EXPECT_EQ(body, "sid=zolt_uc_4&");
    ASSERT_TRUE(MakeLoginSyncBody("a&b=c d", &body));
    EXPECT_EQ(body, "sid=a%26b%3Dc%20d&");
    const std::string longId(300, 'x');
    ASSERT_TRUE(MakeLoginSyncBody(longId, &body));
    EXPECT_EQ(body, "sid=" + longId + "&");  // no fixed 128-byte limit

    struct Case {
        long status;
        bool succeed;
        std::string answer;
        bool ok;
        const char *id, *password;
    } cases[] = {
        {200, true, "k=U&p=T&", true, "U", "T"},   {200, true, "k=U&p=T", true, "U", "T"},
        {200, true, "k=U", true, "U", ""},         {200, true, "", false, "", ""},
        {200, true, "k=a=b&p=T&", true, "b", "T"}, {500, false, "k=U&p=T&", false, "U", "T"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer + " " + std::to_string(c.status));
        auto* request = new engine::HttpRequest();
        auto* response = new engine::HttpResponse(request);
        response->setResponseCode(c.status);
        response->setSucceed(c.succeed);
        response->getResponseData()->assign(c.answer.begin(), c.answer.end());
        const Platform::PaygateLoginResult result = ReadLoginSyncAnswer(response);
        EXPECT_EQ(result.ok, c.ok);
        if (c.ok) {
            EXPECT_EQ(result.user_id, c.id);
            EXPECT_EQ(result.password, c.password);
        }
        response->release();
        request->release();
    }
    EXPECT_FALSE(ReadLoginSyncAnswer(nullptr).ok);
}

TEST_F(LoadingLayerTest, DustWithoutItsPicturesAddsNothing) {
    engine::FileUtils::getInstance()->setResourceRoot(resourceDir());  // empty
    LoadingSnowLayer* snow = LoadingSnowLayer::create();
    ASSERT_NE(snow, nullptr);
    EXPECT_TRUE(snow->getChildren().empty());
    EXPECT_EQ(DropParticleHelperNode::create(nullptr, 1), nullptr);
    ASSERT_TRUE(useGeneratedResources());
    snow = LoadingSnowLayer::create();
    EXPECT_EQ(findAll<DropParticleHelperNode>(snow).size(), 21u);
}

}  // namespace
}  // namespace zolt::test
