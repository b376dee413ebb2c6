// The welcome screen: nickname lengths, the developer skip, the ending hand-over, and the
// hidden version popup's menu-key count (shared with the settings screen).

#include "EntryFixture.h"
#include "entry/VersionInfoPopup.h"
#include "entry/WelcomeLayer.h"
#include "shell/Tutorial.h"
#include "widgets/CommonTextField.h"

namespace zolt::test {
namespace {

class WelcomeTest : public EntryScreens {
protected:
    WelcomeLayer* open() {
        Tutorial::instance()->saveState(1, 0);
        SceneManager::instance()->ChangeScene(SCENE_WELCOME);
        step();
        auto layers = findAll<WelcomeLayer>(running());
        return layers.empty() ? nullptr : layers[0];
    }
};

TEST_F(WelcomeTest, NicknamesOfOneToEightCharactersStartTheFirstGame) {
    struct Case {
        const char* name;
        int text;  // 0: accepted
    } cases[] = {
        {"", 1},
        {"abcdefghi", 12},
        {"\xE7\x86\x8A\xE7\x8C\xAB\xE7\x86\x8A\xE7\x8C\xAB\xE7\x86\x8A\xE7\x8C\xAB\xE7\x86\x8A\xE7\x8C\xAB",
         0},
        {"abcdefgh", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WelcomeLayer* layer = open();
        ASSERT_NE(layer, nullptr);
        layer->field()->setString(c.name);
        layer->NicknameWriteCallback(nullptr);
        if (c.text != 0) {
            EXPECT_NE(popupWith(text(c.text)), nullptr);
            EXPECT_EQ(layer->field()->getString(), c.name);  // kept
            continue;
        }
        ASSERT_NE(UserInfo::instance()->user_info(), nullptr);
        EXPECT_EQ(UserInfo::instance()->user_info()->name(), c.name);
        EXPECT_EQ(UserInfo::instance()->game_info()->level(), 1);
        EXPECT_FALSE(layer->field()->isVisible());
        // The go message at 0.3 s, the first game at 2 s.
        step(20);
        EXPECT_NE(image("welcome/msg_letsgo.png"), nullptr);
        EXPECT_EQ(image("welcome/msg_welcome.png"), nullptr);
        step(110);
        const int next = sceneTypeOf(director()->getPendingScene());
        EXPECT_EQ(next != -1 ? next : runningSceneType(), SCENE_GAME);
        EXPECT_EQ(Tutorial::instance()->stored_state(), 2);
        director()->replaceScene(engine::Scene::create());
        step();
    }
    takeMessageBoxes();
}

// The empty field shows its placeholder within the touch area it sits in (407 wide, the field 11
// in from its left).
TEST_F(WelcomeTest, ThePlaceholderFitsTheNicknameField) {
    WelcomeLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->field()->getString(), "");
    EXPECT_EQ(layer->field()->getPlaceHolder(), text(0));
    EXPECT_GT(layer->field()->getContentSize().width, 0);
    EXPECT_LE(layer->field()->getContentSize().width, 407 - 11);
}

TEST_F(WelcomeTest, TheDeveloperNicknameArmsTheSkipToTheSignup) {
    EXPECT_STREQ(WelcomeLayer::kDeveloperNickname, "kuvex");
    WelcomeLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    for (const char* name : {"Kuvex", "kuvex ", "kuvex", "kuvex"}) {
        layer->field()->setString(name);
        layer->NicknameWriteCallback(nullptr);
        const bool exact = std::string(name) == "kuvex";
        if (!exact) {
            // Any other text is a real nickname: the ending would start. Undo it for the next.
            EXPECT_FALSE(layer->skip_armed());
            layer->stopAllActions();
            layer->field()->setVisible(true);
            continue;
        }
        EXPECT_TRUE(layer->skip_armed());
        EXPECT_EQ(layer->field()->getString(), "");
        EXPECT_NE(popupWith("OK!!"), nullptr);
    }
    layer->field()->setString("Neo");
    layer->NicknameWriteCallback(nullptr);
    EXPECT_EQ(sceneTypeOf(director()->getPendingScene()), SCENE_SIGNUP);
    EXPECT_EQ(Tutorial::instance()->stored_state(), 3);
    EXPECT_EQ(Tutorial::instance()->step(), 25);
    takeMessageBoxes();
}

TEST(MenuKeyCounterTest, ThirteenQuickPressesOpenThePopupAndTheFourteenthStartsAgain) {
    struct Case {
        std::vector<int64_t> gaps;  // seconds between presses, after a first press at 100
        int opensAt;                // index of the press that opens it, -1 for none
    } cases[] = {
        {std::vector<int64_t>(12, 3), 12},
        {std::vector<int64_t>(11, 3), -1},
        {{3, 3, 3, 3, 3, 4, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}, 18},
    };
    for (const Case& c : cases) {
        MenuKeyCounter counter;
        int opened = -1;
        int64_t t = 100;
        if (counter.Press(t)) opened = 0;
        for (size_t i = 0; i < c.gaps.size(); ++i) {
            t += c.gaps[i];
            if (counter.Press(t) && opened == -1) opened = static_cast<int>(i) + 1;
        }
        EXPECT_EQ(opened, c.opensAt);
    }
    // After opening, the 14th press counts from 1 again: the 25th opens it once more.
    MenuKeyCounter counter;
    int opens = 0;
    for (int i = 0; i < 13; ++i) opens += counter.Press(1000 + i) ? 1 : 0;
    EXPECT_EQ(opens, 1);
    EXPECT_FALSE(counter.Press(1013));
    EXPECT_EQ(counter.count, 1);
    for (int i = 14; i < 24; ++i) EXPECT_FALSE(counter.Press(1000 + i));
    EXPECT_TRUE(counter.Press(1024));
}

TEST_F(WelcomeTest, TheMenuKeyPopupShowsTheBuildOneValueALine) {
    platform().setAnswer("imei", "35-1");
    platform().setAnswer("deviceInfo", "model=desk&os=1");
    ASSERT_NE(open(), nullptr);
    for (int i = 0; i < 13; ++i) {
        input().keyMenu();
        step();
    }
    const std::string expected =
        "Major=1\nMinor=130516\nimei=35-1\npg_channel=4\nlogin_channel=4\nshowingVersion=1011\nmodel="
        "desk\nos=1";
    PopupTextOk* popup = popupWith(expected);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->width(), 500u);
    EXPECT_EQ(popup->height(), 500u);
    takeMessageBoxes();
}

}  // namespace
}  // namespace zolt::test
