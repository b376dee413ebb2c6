// The scene switch: the scene class of every type, the decoration each gets, the network node
// carried with a showing overlay, nested changes and scenes that cannot be built.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "engine/actions/ActionInstant.h"
#include "engine/text/Label.h"
#include "entry/DevTestLayer.h"
#include "entry/HackingLayer.h"
#include "net/PacketReceiverNode.h"
#include "shell/EnvSoundNode.h"
#include "shell/Logger.h"
#include "shell/LoggerNode.h"
#include "shell/RunLoading.h"
#include "shell/SceneManager.h"
#include "support/game/GameHarness.h"
#include "support/game/NodeLookup.h"
#include "support/game/SceneLookup.h"
#include "widgets/KeyBackClickExit.h"
#include "widgets/KeyBackClickMainmenu.h"
#include "widgets/SwitchLayer.h"

using namespace zolt::test;

namespace {

// Writes tiny pictures under the names used by the scenes and the overlay's tips, then works on
// the shared scene manager and network node. ChangeScene only sets a pending scene; it becomes the
// running one in the next step(), so the tests look at both moments.
class SceneManagerTest : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        for (const char* name :
             {"blank.png", "loading/msg_network.png", "loading/tip01.png", "loading/tip02.png",
              "loading/tip03.png", "loading/tip04.png", "loading/tip05.png", "loading/tip06.png"})
            writePng(name, 4, 4);
    }
    SceneManager* manager() { return SceneManager::instance(); }
    PacketReceiverNode* node() { return PacketReceiverNode::instance(); }
};

// The z-order of the first direct child of type T, or -100 when there is none; n counts them.
template <typename T>
int zOf(engine::Node* scene, int* n = nullptr) {
    // -100 lies outside the z-orders 0, 1 and 2 expected below, so a missing child cannot be taken
    // for a present one.
    int z = -100, count = 0;
    for (engine::Node* child : scene->getChildren()) {
        // Only direct children are looked at, and an object of a class derived from T counts as
        // well.
        if (!dynamic_cast<T*>(child)) continue;
        if (count++ == 0) z = child->getZOrder();
    }
    if (n) *n = count;
    return z;
}

TEST_F(SceneManagerTest, EveryTypeBuildsItsSceneWithItsDecoration) {
    enum Back { kNone, kExit, kMainmenu };
    // Types 0 and 21 lie just outside the valid range of 1 to 20 and must change nothing. Several
    // scenes have the tag -1, so the tag alone cannot tell which scene was built and the class is
    // checked too.
    struct Case {
        int type;
        int tag;
        Back back;
    } cases[] = {
        {0, 0, kNone},       {1, 1, kExit},   {2, 2, kExit},       {3, 3, kExit},       {4, 4, kExit},
        {5, 5, kMainmenu},   {6, 6, kNone},   {7, 7, kExit},       {8, 8, kExit},       {9, 9, kExit},
        {10, -1, kExit},     {11, 11, kExit}, {12, 12, kMainmenu}, {13, 13, kMainmenu}, {14, -1, kExit},
        {15, 15, kMainmenu}, {16, -1, kExit}, {17, -1, kExit},     {18, -1, kExit},     {19, -1, kExit},
        {20, -1, kExit},     {21, 0, kNone},
    };
    engine::Scene* previous = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        manager()->ChangeScene(static_cast<SceneType>(c.type));
        engine::Scene* pending = director()->getPendingScene();
        if (c.type < 1 || c.type > 20) {
            EXPECT_EQ(pending, nullptr);  // nothing changes
            step();
            // For type 0 this is still null, as nothing has run yet; for type 21 it is the scene
            // of type 20.
            EXPECT_EQ(director()->getRunningScene(), previous);
            continue;
        }
        ASSERT_NE(pending, nullptr);
        EXPECT_EQ(sceneTypeOf(pending), c.type);
        EXPECT_EQ(pending->getTag(), c.tag);
        const SceneManager::Row* row = SceneManager::GetRow(c.type);
        ASSERT_NE(row, nullptr);
        // The row found for a type must carry that same type, which catches a table whose rows
        // have shifted.
        EXPECT_EQ(row->type, c.type);
        // The scenes share the manager's one action that leads back to loading.
        EXPECT_EQ(pending->getUserObject(), static_cast<engine::Ref*>(manager()->go_to_loading()));

        int n = 0;
        // Type 6 is the one scene without the sound node; the others have exactly one, so the
        // count also catches a decoration added twice.
        EXPECT_EQ(zOf<EnvSoundNode>(pending, &n), c.type == 6 ? -100 : 0);
        EXPECT_EQ(n, c.type == 6 ? 0 : 1);
        EXPECT_EQ(zOf<KeyBackClickExit>(pending), c.back == kExit ? 2 : -100);
        EXPECT_EQ(zOf<KeyBackClickMainmenu>(pending), c.back == kMainmenu ? 2 : -100);
        EXPECT_EQ(zOf<LoggerNode>(pending, &n), 0);
        EXPECT_EQ(n, 1);
        // The network node: into every scene but the error scene, where it stays behind.
        if (c.type == 20)
            EXPECT_NE(node()->getParent(), pending);
        else
            EXPECT_EQ(zOf<PacketReceiverNode>(pending), 1);

        // The first change runs its scene; later ones replace the running one.
        step();
        // The scene is decorated while pending, so it is complete before its first frame.
        EXPECT_EQ(director()->getRunningScene(), pending);
        previous = pending;
    }
    takeMessageBoxes();  // the game screen's animations are not in this test's resources
    // The developer scenes: the console layer is added, the test layer (never made) is not.
    manager()->ChangeScene(SCENE_HACKING);
    // The pending scene is inspected without a step, as the layers are already added when
    // ChangeScene returns.
    EXPECT_EQ(findAll<HackingLayer>(director()->getPendingScene()).size(), 1u);
    manager()->ChangeScene(SCENE_DEV_TEST);
    EXPECT_EQ(findAll<DevTestLayer>(director()->getPendingScene()).size(), 0u);
    EXPECT_EQ(DevTestLayer::create(), nullptr);
    // Each attempt says why there is no test layer.
    for (const auto& box : takeMessageBoxes())
        if (box.second != "Assert error") {
            // Boxes titled "Assert error" are passed over; any other one must carry the test
            // layer's message.
            EXPECT_EQ(box.first, DevTestLayer::kMessage);
        }
}

TEST_F(SceneManagerTest, AShowingOverlayComesAlongAsANewLayerWithItsTip) {
    manager()->ChangeScene(SCENE_RANKING);
    step();
    node()->ShowOverlay();
    SwitchLayer* old = node()->overlay();
    ASSERT_NE(old, nullptr);
    // A tip chosen by hand, so that the new layer can be shown to have taken over this number.
    old->SetTipImg(4);

    manager()->ChangeScene(SCENE_MY_INFO);
    // The overlay is exchanged inside ChangeScene itself, before any frame has run: the node
    // already hangs in the pending scene with a new layer at z-order 1.
    SwitchLayer* now = node()->overlay();
    ASSERT_NE(now, nullptr);
    EXPECT_NE(now, old);
    EXPECT_EQ(now->getTipNum(), 4);
    EXPECT_EQ(now->getParent(), node());
    EXPECT_EQ(now->getZOrder(), 1);
    EXPECT_EQ(node()->getParent(), director()->getPendingScene());
    step();
    EXPECT_EQ(sceneTypeOf(director()->getRunningScene()), SCENE_MY_INFO);
    EXPECT_TRUE(node()->isRunning());
    EXPECT_TRUE(now->isRunning());

    // The error scene leaves node and overlay where they are.
    manager()->ChangeScene(SCENE_NETWORK_ERROR);
    // Neither a new layer nor a move this time. The node remains a child of the scene that is
    // left, so it stops running once the error scene takes over.
    EXPECT_EQ(node()->overlay(), now);
    step();
    EXPECT_FALSE(node()->isRunning());
    node()->HideOverlay();
}

// A scene whose init changes to the ranking hub, as the game-ready screen may.
class RedirectingScene : public engine::Scene {
public:
    static engine::Scene* create() { return engine::createDefault<RedirectingScene>(); }
    bool init() override {
        if (!Scene::init()) return false;
        ++built;
        // This call runs inside the outer ChangeScene, which is still waiting for this scene to be
        // built. The init then succeeds, so the outer change gets a valid scene it must
        // nevertheless give up.
        SceneManager::instance()->ChangeScene(SCENE_RANKING);
        return true;
    }
    // Counts the builds, to show that the nested change does not build this scene a second time.
    static int built;
};
int RedirectingScene::built = 0;

// A scene whose init fails.
class FailingScene : public engine::Scene {
public:
    static engine::Scene* create() { return engine::createDefault<FailingScene>(); }
    // A failed init makes create return null, which is what the manager has to cope with.
    bool init() override { return false; }
};

TEST_F(SceneManagerTest, AChangeAskedForDuringABuildWins) {
    manager()->ChangeScene(SCENE_WELCOME);
    step();
    takeMessageBoxes();  // the welcome screen's animation is not in this resource root
    RedirectingScene::built = 0;
    SceneManager::SetCreateFunction(SCENE_GAME_READY, &RedirectingScene::create);
    manager()->ChangeScene(SCENE_GAME_READY);
    EXPECT_EQ(RedirectingScene::built, 1);
    // The inner change set the ranking scene as pending; had the outer one carried on, it would
    // have put the redirecting scene in its place and taken the network node along.
    engine::Scene* pending = director()->getPendingScene();
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(sceneTypeOf(pending), SCENE_RANKING);
    EXPECT_EQ(node()->getParent(), pending);
    step();
    EXPECT_EQ(sceneTypeOf(director()->getRunningScene()), SCENE_RANKING);
    // One back-key handler of the ranking kind and none of the other: the outer change must not
    // add its own decoration to the scene that won.
    EXPECT_EQ(findAll<KeyBackClickExit>(director()->getRunningScene()).size(), 1u);
    EXPECT_EQ(findAll<KeyBackClickMainmenu>(director()->getRunningScene()).size(), 0u);
    EXPECT_TRUE(node()->isRunning());
    // The built-in function comes back with a null.
    SceneManager::SetCreateFunction(SCENE_GAME_READY, nullptr);
    // With the redirecting function gone, the type builds its own scene again.
    manager()->ChangeScene(SCENE_GAME_READY);
    EXPECT_EQ(sceneTypeOf(director()->getPendingScene()), SCENE_GAME_READY);
}

TEST_F(SceneManagerTest, ASceneThatCannotBeBuiltKeepsTheRunningOneAndIsLogged) {
    manager()->ChangeScene(SCENE_RANKING);
    step();
    engine::Scene* running = director()->getRunningScene();
    SceneManager::SetCreateFunction(SCENE_SETTING, &FailingScene::create);
    manager()->ChangeScene(SCENE_SETTING);
    // The failed build leaves nothing pending, so the step below cannot switch scenes.
    EXPECT_EQ(director()->getPendingScene(), nullptr);
    step();
    EXPECT_EQ(director()->getRunningScene(), running);
    // The network node must still be in the running scene: moving it before the new scene is known
    // to exist would cut it off.
    EXPECT_EQ(node()->getParent(), running);
    // The log names the scene by its type number; 12 is SCENE_SETTING.
    EXPECT_NE(clientLog().find("[SceneManager] scene 12 could not be built"), std::string::npos)
        << clientLog();
}

TEST_F(SceneManagerTest, WithoutATableNothingIsBuilt) {
    manager()->ChangeScene(SCENE_RANKING);
    step();
    engine::Scene* running = director()->getRunningScene();
    // With no table installed, both lookups answer null and a change is ignored, so the running
    // scene stays.
    SceneManager::InstallTable(nullptr);
    EXPECT_EQ(SceneManager::GetRow(SCENE_SETTING), nullptr);
    EXPECT_EQ(SceneManager::GetCreateFunction(SCENE_SETTING), nullptr);
    manager()->ChangeScene(SCENE_SETTING);
    EXPECT_EQ(director()->getPendingScene(), nullptr);
    step();
    EXPECT_EQ(director()->getRunningScene(), running);
}

TEST_F(SceneManagerTest, TheUserObjectGoesToLoading) {
    manager()->ChangeScene(SCENE_SETTING);
    step();
    auto* action = dynamic_cast<engine::CallFunc*>(director()->getRunningScene()->getUserObject());
    ASSERT_NE(action, nullptr);
    // The action is bound to the shared RunLoading object, so it does not depend on the scene that
    // carries it.
    EXPECT_EQ(action->getTargetCallback(), RunLoading::instance());
    // Executing the action only asks for the change; the step after it makes loading the running
    // scene.
    action->execute();
    step();
    EXPECT_EQ(sceneTypeOf(director()->getRunningScene()), SCENE_LOADING);
}

}  // namespace
