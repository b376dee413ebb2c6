// A new player from an empty writable folder: the tutorial sequence of the loading screen, the
// welcome screen's developer skip, the channel sign-up and its agreement, and the login the
// loading screen then runs with the server's password.

#include "EntryFixture.h"
#include "engine/base/UserDefault.h"
#include "entry/PGSignupLayer.h"
#include "shell/CredentialStore.h"
#include "shell/Tutorial.h"

namespace zolt::test {
namespace {

const engine::Point kNicknameArea(300, 830);

class NewPlayerFlowTest : public EntryFixture {
protected:
    void SetUp() override {
        EntryFixture::SetUp();
        if (IsSkipped()) return;
        bp::PmResponseSignup created;
        created.set_signup_result(1);
        created.set_password("server-pass");
        game.On(pt::REQUEST_SIGN_UP, gameserver::ServerReply::Message(created));
    }
    void typeNickname(const std::string& name) {
        tapAndStep(kNicknameArea);
        input().insertText(name);
        step();
        ASSERT_TRUE(tapImage("welcome/btn_ok.png"));
    }
    std::pair<int, int> stored() {
        engine::UserDefault* store = engine::UserDefault::getInstance();
        return {store->getIntegerForKey("tuto_state", -1), store->getIntegerForKey("tuto_step", -1)};
    }
};

TEST_F(NewPlayerFlowTest, TheSkipLeadsThroughTheChannelSignupToTheHub) {
    SceneManager::instance()->ChangeScene(SCENE_LOADING);
    bool startShown = false;
    ASSERT_TRUE(stepUntil([&] {
        startShown = startShown || image("loading_text_2.png") != nullptr;
        return runningSceneType() == SCENE_WELCOME;
    }));
    EXPECT_FALSE(startShown);
    EXPECT_EQ(game.request_count(), 0u);
    EXPECT_EQ(stored(), std::make_pair(1, 0));

    // The developer nickname arms the skip and empties the field; a real one then goes on.
    typeNickname("kuvex");
    ASSERT_NE(popupWith("OK!!"), nullptr);
    ASSERT_TRUE(tapOkOf("OK!!"));
    typeNickname("Neo");
    ASSERT_TRUE(stepUntilScene(SCENE_SIGNUP));
    EXPECT_EQ(stored(), std::make_pair(3, 25));
    EXPECT_EQ(findAll<PGSignupLayer>(running()).size(), 1u);

    // The channel login and its sync give the id and token the sign-up sends.
    ASSERT_TRUE(stepUntil([&] { return popupWith(text(41)) != nullptr; }));
    ASSERT_EQ(posts("/uc/sid_info").size(), 1u);
    const auto requests = game.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].header.command, pt::REQUEST_SIGN_UP);
    EXPECT_EQ(requests[0].header.sequence, 0u);
    EXPECT_EQ(requests[0].header.token, (std::array<uint8_t, 20>{}));
    bp::PmRequestSignup signup;
    ASSERT_TRUE(requests[0].ParseBody(signup));
    EXPECT_EQ(signup.user_id(), "zolt_uc_4");
    EXPECT_EQ(signup.password(), "sync-token");
    EXPECT_EQ(signup.name(), "Neo");
    EXPECT_EQ(signup.login_type(), bi::kChannelUC);
    // The server's password is the one kept.
    std::string kept;
    ASSERT_TRUE(CredentialStore::instance()->Read(&kept));
    EXPECT_EQ(kept, "server-pass");
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("login_channel"), 4);

    ASSERT_TRUE(tapOkOf(text(41)));
    ASSERT_NE(image("welcome/desc_agree.png"), nullptr);
    EXPECT_EQ(stored(), std::make_pair(3, 26));
    ASSERT_TRUE(tapImage("welcome/btn_ok.png"));
    EXPECT_EQ(stored(), std::make_pair(4, 27));
    ASSERT_TRUE(stepUntilScene(SCENE_LOADING));

    // A finished tutorial: the general sequence with the start button and the login.
    ASSERT_TRUE(stepUntilImage("loading_text_2.png"));
    ASSERT_TRUE(tapImage("null.png"));
    ASSERT_TRUE(stepUntilScene(SCENE_RANKING));
    const auto connects = received<bp::PmRequestConnect>(pt::REQUEST_CONNECT);
    ASSERT_EQ(connects.size(), 1u);
    EXPECT_EQ(connects[0].user_id(), "zolt_uc_4");
    EXPECT_EQ(connects[0].password(), "server-pass");
}

TEST_F(NewPlayerFlowTest, AnUntickedAgreementSaysSoAndStaysWhileAChannelRefusalGoesBackToLoading) {
    Tutorial::instance()->saveState(3, 25);
    CSingleton<MobileNetwork>::Get()->Init("127.0.0.1", game.port(), ZoltNetworkErrorCallbackFunc);
    SceneManager::instance()->ChangeScene(SCENE_SIGNUP);
    ASSERT_TRUE(stepUntil([&] { return popupWith(text(41)) != nullptr; }));
    ASSERT_TRUE(tapOkOf(text(41)));
    // Untick, then OK: text 5, nothing moves on, the channel is stored all the same.
    engine::UserDefault::getInstance()->setIntegerForKey("login_channel", 0);
    ASSERT_TRUE(tapImage("common/checkbox.png"));
    ASSERT_TRUE(tapImage("welcome/btn_ok.png"));
    EXPECT_NE(popupWith(text(5)), nullptr);
    EXPECT_EQ(stored(), std::make_pair(3, 26));
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("login_channel"), 4);
    step(10);
    EXPECT_EQ(runningSceneType(), SCENE_SIGNUP);

    platform().setAnswer("login.ok", "false");
    SceneManager::instance()->ChangeScene(SCENE_SIGNUP);
    ASSERT_TRUE(stepUntilScene(SCENE_LOADING));
}

}  // namespace
}  // namespace zolt::test
