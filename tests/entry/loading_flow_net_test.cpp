// The loading screen from the logo to the hand-over, against a local HTTPS server (pre-game
// check, login sync) and a fake game server: the returning player's general sequence, the new
// player's tutorial sequence, and the failures that stop it.

#include <fstream>
#include <sstream>

#include "EntryFixture.h"
#include "engine/base/FileUtils.h"
#include "entry/NetworkErrorPopUp.h"
#include "shell/CredentialStore.h"
#include "shell/Tutorial.h"
#include "widgets/PopupTextYesNo.h"

namespace zolt::test {
namespace {

// Takes the loading screen from the logo through the pre-game check and the preload to the start
// button, then through the login to the scene it ends in. The HTTPS server and the fake game
// server are given their replies before the scene is entered, and the tests compare the requests
// they received, the platform calls and the popups. SetUp stores a finished tutorial and a
// password, which gives the returning player's path. Servers and recorded calls last for a whole
// test, so loops compare with counts taken earlier or clear the calls first.
class LoadingFlowTest : public EntryFixture {
protected:
    // A player who finished the tutorial, with the password the server issued at sign-up.
    void SetUp() override {
        EntryFixture::SetUp();
        if (IsSkipped()) return;
        storeTutorial(4, 27);
        UserInfo::instance()->set_password("server-pass");
    }
    // From the logo to the start button.
    bool reachStartButton() {
        // Enters the scene anew, so a loop can call this from wherever the previous case ended.
        SceneManager::instance()->ChangeScene(SCENE_LOADING);
        return stepUntilImage("loading_text_2.png") && image("null.png") != nullptr;
    }
    std::string userDefaultFile() {
        // Reads what is on disk, so the store must be flushed before this is called.
        std::ifstream in(writableDir() + "UserDefault.xml", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(LoadingFlowTest, AReturningPlayerLogsInByChannelAndReachesTheHub) {
    // Starts before the scene is entered so that the output of the whole login is caught;
    // GetCapturedStdout below ends the capture.
    testing::internal::CaptureStdout();
    SceneManager::instance()->ChangeScene(SCENE_LOADING);
    step();
    // The logo until 1 s, then the loading layer; the first step 1.5 s later.
    EXPECT_NE(image("channel/logo.jpg"), nullptr);
    // The counts fit 64 frames to the second. The frame above and these 63 make 1 s with no layer
    // yet, two more bring it in, and the 97 after that are the 96 frames of 1.5 s and one over.
    step(63);
    EXPECT_EQ(loading(), nullptr);
    step(2);
    ASSERT_NE(loading(), nullptr);
    EXPECT_TRUE(posts("/zolt/init").empty());
    step(97);
    EXPECT_EQ(loading()->step(), 1);  // the pre-game check is under way

    ASSERT_TRUE(stepUntilImage("loading_text_2.png"));
    EXPECT_EQ(loading()->step(), 3);
    // The start button appears only after the preload has walked past its last entry, and nothing
    // has been sent to the game server's connect by then.
    EXPECT_EQ(loading()->preload_index(), LoadingLayer::kPreloadEnd + 1);
    EXPECT_TRUE(received<bp::PmRequestConnect>(pt::REQUEST_CONNECT).empty());
    ASSERT_TRUE(tapImage("null.png"));
    EXPECT_EQ(image("loading_text_2.png"), nullptr);
    EXPECT_NE(image("loading_ment3.png"), nullptr);

    ASSERT_TRUE(stepUntilScene(SCENE_RANKING));
    // The channel login, its sync with the id alone, and the connect with the stored password.
    ASSERT_EQ(posts("/uc/sid_info").size(), 1u);
    EXPECT_EQ(posts("/uc/sid_info")[0].body, "sid=zolt_uc_4&");
    const auto connects = received<bp::PmRequestConnect>(pt::REQUEST_CONNECT);
    ASSERT_EQ(connects.size(), 1u);
    EXPECT_EQ(connects[0].user_id(), "zolt_uc_4");
    EXPECT_EQ(connects[0].password(), "server-pass");
    // The last step: contacts (their helper is still inert), notifications, notices.
    const auto& calls = platform().calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(),
                        "runNotificationService(127.0.0.1|" + std::to_string(game.port()) + "|" +
                            std::to_string(kUid) + ")"),
              calls.end());
    EXPECT_EQ(received<bp::PmRequestNoticeList>(pt::REQUEST_NOTICE_LIST).size(), 1u);

    // No password, token or sync body in the client log, standard output or the user-default
    // store.
    step(2);
    // Writes pending values out first, so the file searched below holds what the client stored.
    engine::UserDefault::getInstance()->flush();
    const std::string printed = testing::internal::GetCapturedStdout();
    for (const std::string& secret : {"server-pass", "channel-token", "sync-token", "sid="}) {
        EXPECT_EQ(clientLog().find(secret), std::string::npos) << secret;
        EXPECT_EQ(printed.find(secret), std::string::npos) << secret;
        EXPECT_EQ(userDefaultFile().find(secret), std::string::npos) << secret;
    }
}

TEST_F(LoadingFlowTest, LastWeeksResultsWhenTheLoginAsksAndTheSyncedTokenWithoutAStoredPassword) {
    // With no stored password the connect has to fall back on the token from the sync.
    UserInfo::instance()->set_password("");
    answerConnect(true, true);
    ASSERT_TRUE(reachStartButton());
    ASSERT_TRUE(tapImage("null.png"));
    ASSERT_TRUE(stepUntilScene(SCENE_LAST_WEEK));
    const auto connects = received<bp::PmRequestConnect>(pt::REQUEST_CONNECT);
    ASSERT_EQ(connects.size(), 1u);
    EXPECT_EQ(connects[0].password(), "sync-token");
}

TEST_F(LoadingFlowTest, AFailedLoginSaysSoAndLeadsToTheWelcomeScreen) {
    // The posted flag tells how far a case gets: a refusal by the channel ends the login before
    // the sync is sent, while the other failures come during or after it.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool posted;
    } cases[] = {
        {"refused channel login", [&] { platform().setAnswer("login.ok", "false"); }, false},
        {"sync status 500",
         [&] {
             http->replaceReply("/uc/sid_info", {500, "k=zolt_uc_4&p=x&"});
         },
         true},
        {"sync body cut",
         [&] {
             // Status and text are those of the working reply, so the failure can come only from
             // the last two fields.
             http->replaceReply("/uc/sid_info", {200, "k=zolt_uc_4&p=sync-token&", 0, true});
         },
         true},
        {"sync without an id",
         [&] {
             // The request itself succeeds here; it is the missing id that must count as a failed
             // login.
             http->replaceReply("/uc/sid_info", {200, ""});
         },
         true},
        {"connect refused", [&] { answerConnect(false, false); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        ASSERT_TRUE(reachStartButton());
        // Earlier cases have posted too, so the check is for one more than this count, or for no
        // more.
        const size_t syncs = posts("/uc/sid_info").size();
        ASSERT_TRUE(tapImage("null.png"));
        ASSERT_TRUE(stepUntil([&] { return popupWith(text(88)) != nullptr; }));
        EXPECT_EQ(posts("/uc/sid_info").size(), syncs + (c.posted ? 1 : 0));
        EXPECT_EQ(runningSceneType(), SCENE_LOADING);
        ASSERT_TRUE(tapOkOf(text(88)));
        ASSERT_TRUE(stepUntilScene(SCENE_WELCOME));
        // Back to the working peers for the next case.
        platform().setAnswer("login.ok", "true");
        http->replaceReply("/uc/sid_info", {200, "k=zolt_uc_4&p=sync-token&"});
        answerConnect(true, false);
    }
}

TEST_F(LoadingFlowTest, TheLoginPathFollowsTheLoginChannels) {
    bp::PmResponseAccountMigration moved;
    moved.set_success(true);
    moved.set_password("moved-pass");
    game.On(pt::REQUEST_ACCOUNT_MIGRATION, gameserver::ServerReply::Message(moved));
    // The pair of current and stored channel picks the path. 0 connects with the stored id and no
    // channel login, 1 over 0 migrates first, 1 over 3 logs in by channel without migrating, and 4
    // adds the sync.
    struct Case {
        int channel;
        int stored;
        int delayFrames;  // from the tap to the channel login; -1: none
        bool migration, sync;
        const char *id, *password;  // of the connect
    } cases[] = {
        {0, 0, -1, false, false, "stored_id", "server-pass"},
        {1, 0, 276, true, false, "zolt_uc_4", "moved-pass"},   // 4.3 s, then OK on text 102
        {1, 3, 84, false, false, "zolt_uc_4", "server-pass"},  // 1.3 s
        {4, 0, 84, false, true, "zolt_uc_4", "server-pass"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.channel) + "/" + std::to_string(c.stored));
        Migration::SetLoginChannel(c.channel);
        engine::UserDefault::getInstance()->setIntegerForKey("login_channel", c.stored);
        UserInfo::instance()->set_user_id("stored_id");
        UserInfo::instance()->set_password("server-pass");
        const size_t connects = received<bp::PmRequestConnect>(pt::REQUEST_CONNECT).size();
        const size_t syncs = posts("/uc/sid_info").size();
        ASSERT_TRUE(reachStartButton());
        // Drops the calls of earlier cases, so that the count of logins below starts from zero.
        platform().clearCalls();
        ASSERT_TRUE(tapImage("null.png"));
        auto logins = [&] {
            const auto& calls = platform().calls();
            return std::count(calls.begin(), calls.end(), "paygateLogin");
        };
        if (c.delayFrames >= 0) {
            // At 64 frames to the second, 1.3 s is 83.2 frames and 4.3 s is 275.2, rounded up to
            // 84 and 276 in the table. For 84 the login must be absent at 82 frames and there at
            // 85.
            step(c.delayFrames - 2);
            EXPECT_EQ(logins(), 0);
            if (c.migration) EXPECT_EQ(popupWith(text(102)), nullptr);
            step(3);
            // In a migration the delay ends in the popup, not in the login; the channel is asked
            // only after OK.
            if (c.migration) {
                ASSERT_NE(popupWith(text(102)), nullptr);
                EXPECT_EQ(logins(), 0);
                ASSERT_TRUE(tapOkOf(text(102)));
            }
            EXPECT_EQ(logins(), 1);
        }
        ASSERT_TRUE(stepUntilScene(SCENE_RANKING));
        const auto sent = received<bp::PmRequestConnect>(pt::REQUEST_CONNECT);
        ASSERT_EQ(sent.size(), connects + 1);
        EXPECT_EQ(sent.back().user_id(), c.id);
        EXPECT_EQ(sent.back().password(), c.password);
        EXPECT_EQ(sent.back().login_type(), c.channel);
        EXPECT_EQ(posts("/uc/sid_info").size(), syncs + (c.sync ? 1 : 0));
        const auto migrations = received<bp::PmRequestAccountMigration>(pt::REQUEST_ACCOUNT_MIGRATION);
        if (c.migration) {
            // One case in the table migrates, so the total is compared and no earlier count is
            // needed.
            ASSERT_EQ(migrations.size(), 1u);
            EXPECT_EQ(migrations[0].user_id(), "stored_id");
            EXPECT_EQ(migrations[0].password(), "server-pass");
            EXPECT_EQ(migrations[0].to_user_id(), "zolt_uc_4");
            EXPECT_EQ(migrations[0].to_pg_type(), bi::kChannelUC);
            EXPECT_EQ(migrations[0].to_login_type(), bi::kChannel91);
            EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("login_channel"), 1);
            // The new password must reach the credential store, since the old one no longer goes
            // with the account the player has moved to.
            std::string kept;
            ASSERT_TRUE(CredentialStore::instance()->Read(&kept));
            EXPECT_EQ(kept, "moved-pass");
        }
        UserInfo::instance()->set_password("server-pass");
    }
    // No success: the welcome screen at once, no text.
    bp::PmResponseAccountMigration refused;
    refused.set_success(false);
    game.On(pt::REQUEST_ACCOUNT_MIGRATION, gameserver::ServerReply::Message(refused));
    Migration::SetLoginChannel(1);
    // The table shows that channel 1 migrates over a stored 0 but not over a stored 3, so the 0
    // has to be back in place for the refusal to be reached.
    engine::UserDefault::getInstance()->setIntegerForKey("login_channel", 0);
    ASSERT_TRUE(reachStartButton());
    ASSERT_TRUE(tapImage("null.png"));
    ASSERT_NE(stepUntilText(text(102)), nullptr);
    ASSERT_TRUE(tapOkOf(text(102)));
    ASSERT_TRUE(stepUntilScene(SCENE_WELCOME));
    EXPECT_TRUE(findAll<PopupTextOk>(running()).empty());
}

TEST_F(LoadingFlowTest, AConnectFailingForGoodEndsInTheNetworkErrorScreen) {
    // The server closes the connection on every connect request, so trying again cannot help.
    game.On(pt::REQUEST_CONNECT, gameserver::ServerReply::Close());
    ASSERT_TRUE(reachStartButton());
    ASSERT_TRUE(tapImage("null.png"));
    ASSERT_TRUE(stepUntilScene(SCENE_NETWORK_ERROR));
    // The further frames show that the error screen stays and that no second popup is put on top
    // of the first.
    step(30);
    EXPECT_EQ(runningSceneType(), SCENE_NETWORK_ERROR);
    EXPECT_EQ(findAll<NetworkErrorPopUp>(running()).size(), 1u);
    EXPECT_TRUE(findAll<PopupTextOk>(running()).empty());
}

TEST_F(LoadingFlowTest, AnUntrustedSyncCertificateFailsTheLogin) {
    // The payment gateway answers with a certificate nobody trusts.
    const std::string cert = writableDir() + "other.pem", key = writableDir() + "other-key.pem";
    ASSERT_TRUE(writeSelfSignedCertificate(cert, key));
    HttpTestServer untrusted(cert, key);
    // The reply would be a good login, so only the certificate can make this one fail.
    untrusted.reply("/uc/sid_info", {200, "k=zolt_uc_4&p=sync-token&"});
    setenv("ZOLT_SERVER_PAYMENT", ("https://127.0.0.1:" + std::to_string(untrusted.port())).c_str(), 1);
    endpoints::Reload();
    ASSERT_TRUE(reachStartButton());
    ASSERT_TRUE(tapImage("null.png"));
    ASSERT_TRUE(stepUntil([&] { return popupWith(text(88)) != nullptr; }));
    // The TLS handshake fails before any HTTP is sent, so the server never sees the id.
    EXPECT_TRUE(untrusted.requests().empty());
    EXPECT_TRUE(received<bp::PmRequestConnect>(pt::REQUEST_CONNECT).empty());
}

TEST_F(LoadingFlowTest, MaintenanceShowsThePageAndOkEndsWithoutTheGameServer) {
    answerCheck("0", "1");
    SceneManager::instance()->ChangeScene(SCENE_LOADING);
    ASSERT_TRUE(stepUntilScene(SCENE_MAINTENANCE));
    const auto& calls = platform().calls();
    const std::string base = "https://127.0.0.1:" + std::to_string(http->port());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "DisplayWebView(" + base + "/maintenance|opened)"),
              calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "ShowWebView"), calls.end());
    // Cleared before the tap so that hiding the page can be checked as the very first call OK
    // makes.
    platform().clearCalls();
    ASSERT_TRUE(tapImage("common/btn_result_ok.png"));
    EXPECT_EQ(endRequests(), 1);
    ASSERT_FALSE(platform().calls().empty());
    EXPECT_EQ(platform().calls()[0], "HideWebView");
    step(30);
    EXPECT_EQ(game.request_count(), 0u);
    // Leaving the scene closes the page again, harmlessly.
    director()->replaceScene(engine::Scene::create());
    step(3);
    // The calls were last cleared before OK, so one of the two comes from the button and one from
    // leaving the scene.
    const auto& after = platform().calls();
    EXPECT_EQ(std::count(after.begin(), after.end(), "HideWebView"), 2);
}

TEST_F(LoadingFlowTest, AForcedUpdateOpensTheBrowserOrEnds) {
    for (bool yes : {true, false}) {
        SCOPED_TRACE(yes);
        answerCheck("1", "0");
        SceneManager::instance()->ChangeScene(SCENE_LOADING);
        ASSERT_TRUE(stepUntil([&] { return !findByText(running(), text(18)).empty(); }));
        platform().clearCalls();
        // The counter runs on through both passes, so each compares with its value before the tap.
        const int ends = endRequests();
        // The question's Yes and No buttons are the two halves of the button sheet.
        auto questions = findAll<PopupTextYesNo>(running());
        ASSERT_EQ(questions.size(), 1u);
        std::vector<engine::Node*> buttons;
        // Only shown buttons count. The index below relies on Yes being found before No.
        for (engine::Node* n : findByImage(questions[0], "common/menu_btn_small.png"))
            if (shown(n)) buttons.push_back(n);
        ASSERT_EQ(buttons.size(), 2u);
        const engine::Rect r = worldRect(buttons[yes ? 0 : 1]);
        tapAndStep(engine::Point(r.getMidX(), r.getMidY()));
        if (yes) {
            ASSERT_FALSE(platform().calls().empty());
            // Searching backwards from position 0 can match only at the start, so this tests the
            // prefix and leaves the address open.
            EXPECT_EQ(platform().calls()[0].rfind("OpenWebBrowser(", 0), 0u) << platform().calls()[0];
            EXPECT_EQ(endRequests(), ends);
        } else {
            EXPECT_EQ(endRequests(), ends + 1);
        }
        // About 3 s at 64 frames to the second, enough to show that neither answer lets the
        // sequence go on.
        step(200);
        EXPECT_EQ(loading()->step(), 1);  // the sequence stays at the check
        EXPECT_EQ(image("loading_text_2.png"), nullptr);
    }
}

}  // namespace
}  // namespace zolt::test
