// The back-key layers on the screens the scene manager builds: the exit question and its two
// answers, the return to the ranking hub, and the game screen that has neither.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/nodes/Layer.h"
#include "shell/SceneManager.h"
#include "shell/TextManager.h"
#include "support/game/GameHarness.h"
#include "support/game/NodeLookup.h"
#include "support/game/PlainScenes.h"
#include "support/game/SceneLookup.h"
#include "widgets/CommonBoxNode.h"
#include "widgets/CommonButton.h"
#include "widgets/KeyBackClickExit.h"
#include "widgets/PopupTextYesNo.h"

using namespace zolt::test;

namespace {

// A popup of a screen that registers its own (empty) back-key handler.
class ScreenPopup : public engine::Layer {
public:
    static ScreenPopup* create() { return engine::createDefault<ScreenPopup>(); }
    bool init() override {
        if (!Layer::init()) return false;
        setKeypadEnabled(true);
        return true;
    }
};

class KeyBackTest : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        SceneManager::SetCreateFunction(SCENE_RANKING, &PlainRankingScene);
        SceneManager::SetCreateFunction(SCENE_GAME_READY, &PlainGameReadyScene);
        writePng("blank.png", 640, 960);
        writePng("common_box_layer/default.png", 280, 251);
        writePng("common/menu_btn_small.png", 280, 110);
        std::ifstream in(std::string(ZOLT_SOURCE_DIR) + "/resources/text/text.txt", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        writeResource("text/text.txt", text.str());
        TextManager::instance()->Init();
    }
    void TearDown() override {
        GameHarness::TearDown();
        TextManager::instance()->Init();  // the texts go with the test's resource tree
    }

    engine::Scene* changeTo(SceneType type) {
        SceneManager::instance()->ChangeScene(type);
        EXPECT_TRUE(stepUntilScene(type));
        return director()->getRunningScene();
    }
    std::vector<PopupTextYesNo*> questions() {
        return findAll<PopupTextYesNo>(director()->getRunningScene());
    }
    // Taps the question's button made for the answer (Yes first, then No, in child order).
    void answer(PopupTextYesNo* q, bool yes) {
        std::vector<CommonButton*> buttons = findAll<CommonButton>(q->box());
        ASSERT_EQ(buttons.size(), 2u);
        const engine::Rect r = worldRect(buttons[yes ? 0 : 1]);
        tapAndStep(engine::Point(r.getMidX(), r.getMidY()));
    }
};

TEST_F(KeyBackTest, TheExitQuestionAsksOnceClosesOnNoAndEndsOnYes) {
    engine::Scene* scene = changeTo(SCENE_RANKING);
    ASSERT_EQ(findAll<KeyBackClickExit>(scene).size(), 1u);
    pressBack();
    pressBack();  // a second press while the question shows changes nothing
    ASSERT_EQ(questions().size(), 1u);
    PopupTextYesNo* q = questions()[0];
    EXPECT_EQ(findByText(q, "Do you want to\nquit the game?").size(), 1u);
    EXPECT_NE(stepUntilText("Do you want to\nquit the game?"), nullptr);
    EXPECT_EQ(findAll<KeyBackClickExit>(scene)[0]->exit_popup(), q);

    answer(q, false);
    EXPECT_TRUE(questions().empty());
    EXPECT_EQ(findAll<KeyBackClickExit>(scene)[0]->exit_popup(), nullptr);
    EXPECT_EQ(endRequests(), 0);

    pressBack();  // asked again
    ASSERT_EQ(questions().size(), 1u);
    answer(questions()[0], true);
    EXPECT_EQ(endRequests(), 1);
    step(3);
    EXPECT_EQ(endRequests(), 1);
}

// The question's answers hold the layer: a screen left while it shows frees both.
TEST_F(KeyBackTest, AQuestionStillShowingGoesWithItsScreen) {
    engine::Scene* scene = changeTo(SCENE_RANKING);
    pressBack();
    ASSERT_EQ(questions().size(), 1u);
    KeyBackClickExit* layer = findAll<KeyBackClickExit>(scene)[0];
    PopupTextYesNo* q = questions()[0];
    layer->retain();
    q->retain();
    changeTo(SCENE_NETWORK_ERROR);
    EXPECT_EQ(q->getParent(), nullptr);
    EXPECT_EQ(layer->exit_popup(), nullptr);
    EXPECT_EQ(q->getReferenceCount(), 1u);  // only the test's
    q->release();                           // and with it its answers' hold on the layer
    step();
    EXPECT_EQ(layer->getReferenceCount(), 1u);
    layer->release();
}

TEST_F(KeyBackTest, BackReturnsToTheHubEvenWithAPopupOpenAndTheGameIgnoresIt) {
    for (SceneType type : {SCENE_GAME_READY, SCENE_SETTING, SCENE_MY_INFO, SCENE_FIND_FRIEND}) {
        SCOPED_TRACE(type);
        engine::Scene* scene = changeTo(type);
        scene->addChild(ScreenPopup::create(), 10);
        step();
        pressBack();
        step();  // the hub runs from the next frame
        EXPECT_EQ(runningSceneType(), SCENE_RANKING);
        EXPECT_TRUE(questions().empty());
    }
    changeTo(SCENE_GAME);
    pressBack();
    step();
    EXPECT_EQ(runningSceneType(), SCENE_GAME);
    EXPECT_TRUE(questions().empty());
    EXPECT_EQ(endRequests(), 0);
    takeMessageBoxes();  // the game screen's animations are not in this test's resources
}

}  // namespace
