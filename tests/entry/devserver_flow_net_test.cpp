// The entry screens against the dev game server in process: its pre-game check, login sync,
// connect, sign-up, account migration and game-master command.

#include <algorithm>

#include "engine/base/UserDefault.h"
#include "entry/HackingLayer.h"
#include "shell/Endpoints.h"
#include "shell/Migration.h"
#include "shell/Platform.h"
#include "shell/TextManager.h"
#include "shell/Tutorial.h"
#include "shell/UserInfo.h"
#include "support/game/DevServerHarness.h"
#include "support/game/NodeLookup.h"
#include "widgets/PopupTextOk.h"

namespace zolt::test {
namespace {

// Plays login, sign-up, account migration and the console against a game server in the same
// process, and judges them by the client's state and by the records that server keeps. SetUp
// points the endpoints at the server through the environment and prepares the platform's login
// answers; TearDown puts the login channel and the environment back. A test picks its path by what
// it stores before it enters the loading scene: tutorial stage, login channel, user id and
// password.
const engine::Point kNicknameArea(300, 830);

class DevServerFlowTest : public DevServerHarness {
protected:
    void SetUp() override {
        DevServerHarness::SetUp();
        // The skip returns from SetUp before the environment is touched. TearDown still runs then,
        // and unsetting a variable that was not set does no harm.
        if (!useGeneratedResources()) GTEST_SKIP() << "generated resources not built";
        TextManager::instance()->Init();
        Platform::StartResultDelivery();  // as the launch does
        for (const char* var :
             {"ZOLT_SERVER_STARTUP", "ZOLT_SERVER_PAYMENT", "ZOLT_SERVER_DOWNLOAD", "ZOLT_SERVER_LOG"})
            setenv(var, dev().httpBase().c_str(), 1);
        setenv("ZOLT_SERVER_CA_FILE", dev().caFile().c_str(), 1);
        // The reload has to follow the last setenv, or the endpoints would not pick up the new
        // values.
        endpoints::Reload();
        platform().setAnswer("login.userId", "zolt_uc_4");
        platform().setAnswer("login.password", "channel-token");
        platform().setAnswer("login.ok", "true");
    }
    void TearDown() override {
        // The migration test leaves the channel at 1; without this the next test would start from
        // there.
        Migration::SetLoginChannel(4);
        DevServerHarness::TearDown();
        for (const char* var : {"ZOLT_SERVER_STARTUP", "ZOLT_SERVER_PAYMENT", "ZOLT_SERVER_DOWNLOAD",
                                "ZOLT_SERVER_LOG", "ZOLT_SERVER_CA_FILE"})
            unsetenv(var);
        endpoints::Reload();
    }
    // Has to run before the loading scene is entered, because the stored stage decides between the
    // tutorial sequence and the start button.
    void storeTutorial(int state, int step) {
        engine::UserDefault* store = engine::UserDefault::getInstance();
        store->setIntegerForKey("tuto_state", state);
        store->setIntegerForKey("tuto_step", step);
        store->flush();
    }
    bool tapOkOf(int textNumber) {
        return tapOkOf(std::string(TextManager::instance()->GetText(textNumber)));
    }
    // Taps the button of the first popup that holds the text. False means that no popup holds it
    // or that the one found has no button; true means only that the tap was made, not that the
    // popup has closed.
    bool tapOkOf(const std::string& shown) {
        for (PopupTextOk* p : findAll<PopupTextOk>(director()->getRunningScene()))
            if (!findByText(p, shown).empty()) {
                const auto buttons = findByImage(p, "common/menu_btn.png");
                if (buttons.empty()) return false;
                const engine::Rect r = worldRect(buttons[0]);
                tapAndStep(engine::Point(r.getMidX(), r.getMidY()));
                return true;
            }
        return false;
    }
    // Searches the whole record so far, so a line left by an earlier pass of a loop matches as
    // well.
    bool recorded(const std::string& part) {
        const auto lines = devRecords();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
    // From the loading scene through the start button to the scene the login leads to.
    bool loginFromLoading(int scene) {
        SceneManager::instance()->ChangeScene(SCENE_LOADING);
        // The order matters: the start button can be tapped only once its text is up, and a step
        // that fails stops the chain and gives false.
        return stepUntilImage("loading_text_2.png") && tapImage("null.png") && stepUntilScene(scene);
    }
};

TEST_F(DevServerFlowTest, TheSeededChannelAccountLogsInWithTheSyncedToken) {
    storeTutorial(4, 27);
    ASSERT_TRUE(loginFromLoading(SCENE_RANKING));
    EXPECT_EQ(UserInfo::instance()->user_info()->id(), "zolt_uc_4");
    EXPECT_TRUE(recorded("\"http\":\"/uc/sid_info\""));
    EXPECT_TRUE(recorded("ok, channel token matched"));
    // The token was used for the login, yet no record may contain it.
    for (const std::string& line : devRecords()) EXPECT_EQ(line.find("channel-token"), std::string::npos);
}

TEST_F(DevServerFlowTest, ANewPlayerSkipsSignsUpAndLogsInWithTheServersPassword) {
    platform().setAnswer("login.userId", "uc_newcomer");
    SceneManager::instance()->ChangeScene(SCENE_LOADING);
    ASSERT_TRUE(stepUntilScene(SCENE_WELCOME));
    // The first name only arms the skip, and its popup must be closed before the second name can
    // be typed; the second leads on to the sign-up.
    for (const char* name : {"kuvex", "Neo"}) {
        tapAndStep(kNicknameArea);
        typeText(name);
        ASSERT_TRUE(tapImage("welcome/btn_ok.png"));
        if (std::string(name) == "kuvex") {
            ASSERT_TRUE(tapOkOf(std::string("OK!!")));  // the skip is armed
        }
    }
    ASSERT_TRUE(stepUntilScene(SCENE_SIGNUP));
    ASSERT_TRUE(stepUntilText(TextManager::instance()->GetText(41)));
    const std::string issued = UserInfo::instance()->password();
    // The platform's own answer, channel-token, has 13 characters, so the length tells the two
    // passwords apart.
    EXPECT_EQ(issued.size(), 24u);  // the server's, not the channel's token
    ASSERT_TRUE(tapOkOf(41));
    ASSERT_TRUE(tapImage("welcome/btn_ok.png"));
    ASSERT_TRUE(loginFromLoading(SCENE_RANKING));
    EXPECT_EQ(UserInfo::instance()->user_info()->name(), "Neo");
    EXPECT_TRUE(recorded("ok, password matched"));
}

TEST_F(DevServerFlowTest, AnIdAccountMovesToTheChannelAndLogsInThere) {
    // The refused password comes first and the accepted one last, so the checks after the loop see
    // the state a successful move leaves behind.
    struct Case {
        const char* password;
        int scene;
    } cases[] = {{"wrong", SCENE_WELCOME}, {"zolt-dev-pass", SCENE_RANKING}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password);
        storeTutorial(4, 27);
        Migration::SetLoginChannel(1);
        // Channel 1 over a stored 0 is what starts the migration. A successful one stores 1, so
        // the 0 is written again in each pass.
        engine::UserDefault::getInstance()->setIntegerForKey("login_channel", 0);
        UserInfo::instance()->set_user_id("zolt_dev");
        UserInfo::instance()->set_password(c.password);
        platform().setAnswer("login.userId", "zolt_91_dev");
        SceneManager::instance()->ChangeScene(SCENE_LOADING);
        ASSERT_TRUE(stepUntilImage("loading_text_2.png"));
        ASSERT_TRUE(tapImage("null.png"));
        ASSERT_TRUE(stepUntilText(TextManager::instance()->GetText(102)));
        ASSERT_TRUE(tapOkOf(102));
        ASSERT_TRUE(stepUntilScene(c.scene));
        EXPECT_TRUE(findAll<PopupTextOk>(director()->getRunningScene()).empty());
    }
    EXPECT_EQ(UserInfo::instance()->user_info()->id(), "zolt_91_dev");
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("login_channel"), 1);
    EXPECT_TRUE(recorded("ok, moved"));
    // The records span both passes: this line comes from the wrong password, the one before from
    // the right one.
    EXPECT_TRUE(recorded("refused, no credential matched"));
}

TEST_F(DevServerFlowTest, TheConsoleCommandIsRecordedAndAnsweredEmpty) {
    storeTutorial(4, 27);
    ASSERT_TRUE(loginFromLoading(SCENE_RANKING));
    SceneManager::instance()->ChangeScene(SCENE_HACKING);
    step();
    auto bars = findAll<HackingLayer>(director()->getRunningScene());
    ASSERT_EQ(bars.size(), 1u);
    typeText("gold 100");
    // Calls the handler directly instead of tapping the button, so only the command's way to the
    // server is tested here.
    bars[0]->Send(nullptr);
    ASSERT_TRUE(stepUntil([&] { return recorded("\"command\":8,"); }));
    // The record shows that the server has the command, not that the client has the answer. The
    // extra frames give the answer time to arrive before the scene is checked.
    step(20);
    EXPECT_EQ(runningSceneType(), SCENE_HACKING);
}

}  // namespace
}  // namespace zolt::test
