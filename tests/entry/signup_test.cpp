// The sign-up form's checks and replies, the channel sign-up's reply, and the login form, on
// their own (no server: the replies are handed to the public handlers).

#include "EntryFixture.h"
#include "engine/base/UserDefault.h"
#include "engine/input/IMEDispatcher.h"
#include "engine/input/TextFieldTTF.h"
#include "engine/nodes/MenuItem.h"
#include "engine/text/Label.h"
#include "entry/LoginLayer.h"
#include "entry/PGSignupLayer.h"
#include "entry/SignupLayer.h"
#include "entry/SignupScene.h"
#include "entry/TutorialLayer.h"
#include "shell/CredentialStore.h"
#include "shell/Tutorial.h"
#include "widgets/CommonTextField.h"

namespace zolt::test {
namespace {

// Tests the sign-up form, the channel sign-up and the login form by filling their fields and
// calling their public handlers with hand-made replies. openScene() brings up the sign-up scene,
// popupTexts() reads which message a handler produced, and closePopups() clears it before the next
// check. The handlers' lasting effects are read from the credential store, the user defaults and
// the shared UserInfo and Tutorial objects, so the order of steps within a case matters.
class SignupTest : public EntryScreens {
protected:
    void SetUp() override {
        EntryScreens::SetUp();
        if (IsSkipped()) return;
        platform().setAnswer("login.reply", "none");
    }
    // The scene of a build without channel login, showing the form or the login board.
    SignupScene* openScene(bool form) {
        // The channel is set before the scene change so that the scene is built for it.
        Migration::SetLoginChannel(0);
        SceneManager::instance()->ChangeScene(SCENE_SIGNUP);
        step();
        auto* scene = dynamic_cast<SignupScene*>(running());
        if (scene && form) {
            scene->openSignupPopup();
            step();
        }
        return scene;
    }
    // Every OK popup's text, in child order.
    std::vector<std::string> popupTexts() {
        // Text fields are labels too, so they are left out along with empty labels; what remains
        // is the message. A popup with two filled labels would give two entries.
        std::vector<std::string> out;
        for (PopupTextOk* p : findAll<PopupTextOk>(running()))
            for (engine::Label* l : findAll<engine::Label>(p))
                if (!l->getString().empty() && dynamic_cast<engine::TextFieldTTF*>(l) == nullptr)
                    out.push_back(l->getString());
        return out;
    }
    void closePopups() {
        // findAll hands over a finished list, so removing popups does not disturb the search.
        for (PopupTextOk* p : findAll<PopupTextOk>(running())) p->removeFromParentAndCleanup(true);
    }
};

TEST_F(SignupTest, TheFormChecksRunInOrderAndStopAtTheFirstFailure) {
    SignupScene* scene = openScene(true);
    ASSERT_NE(scene, nullptr);
    SignupLayer* form = scene->signup_layer();
    ASSERT_NE(form, nullptr);
    ASSERT_NE(form->agreement_toggle(), nullptr);
    // Rows that break several rules fix the order: empty fields give 9 before 2 before 3, and an
    // unticked agreement (5) comes before differing passwords (4). The lengths mark the limits: an
    // id of 3 or 13 characters gives 10 while 4 and 12 pass, and a password of 5 or 13 gives 11
    // while 6 and 12 pass.
    struct Case {
        const char *id, *password, *again;
        bool ticked;
        int text;  // 0: passes
    } cases[] = {
        {"", "", "", true, 9},
        {"abcd", "", "", true, 2},
        {"abcd", "secret", "", true, 3},
        {"abc", "secret", "secret", true, 10},
        {"abcdefghijklm", "secret", "secret", true, 10},
        {"abcd", "12345", "12345", true, 11},
        {"abcd", "1234567890123", "1234567890123", true, 11},
        {"abcd", "secret", "other!", false, 5},
        {"abcd", "secret", "other!", true, 4},
        {"abcd", "secret", "secret", true, 0},
        {"abcdefghijkl", "123456789012", "123456789012", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + "/" + c.password + "/" + c.again);
        form->id_field()->setString(c.id);
        form->password_field()->setString(c.password);
        form->password_again_field()->setString(c.again);
        // Index 0 is the ticked state. The form is reused, so each row sets all four inputs and
        // nothing carries over from the row before.
        form->agreement_toggle()->setSelectedIndex(c.ticked ? 0 : 1);
        form->FormSubmitCallback(nullptr);
        if (c.text == 0)
            EXPECT_TRUE(popupTexts().empty());
        else
            EXPECT_EQ(popupTexts(), std::vector<std::string>{text(c.text)});
        // A popup left open would be read again as part of the next row's result.
        closePopups();
    }
    takeMessageBoxes();
}

TEST_F(SignupTest, TheFormsRepliesAndTheChannelsRefusalKeepTheStoredPassword) {
    SignupLayer* form = openScene(true)->signup_layer();
    ASSERT_NE(form, nullptr);
    form->id_field()->setString("taken");
    bp::PmResponseSignup reply;
    // Result 2 shows text 21, keeps the typed id in the field and does not mark the id login as
    // done.
    reply.set_signup_result(2);
    form->SignupCallback(reply, "taken", "secret");
    EXPECT_EQ(popupTexts(), std::vector<std::string>{text(21)});
    EXPECT_EQ(form->id_field()->getString(), "taken");
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("id_login_"));
    closePopups();
    // Result 3 shows no OK popup at all.
    reply.set_signup_result(3);
    form->SignupCallback(reply, "taken", "secret");
    EXPECT_TRUE(popupTexts().empty());
    // Only this result stores anything for the form. The reply carries no password, so the stored
    // one is the argument given to the handler, and the id is "fresh", not the "taken" still in
    // the field.
    reply.set_signup_result(1);
    form->SignupCallback(reply, "fresh", "secret");
    EXPECT_EQ(popupTexts(), std::vector<std::string>{text(41)});
    std::string stored;
    ASSERT_TRUE(CredentialStore::instance()->Read(&stored));
    EXPECT_EQ(stored, "secret");
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("user_id"), "fresh");
    closePopups();

    // The channel layer (the build's path): every result stores and shows text 41; a reply
    // without a password keeps the one stored.
    Migration::SetLoginChannel(4);
    // The fallback for a reply without a password, so it has to be in place before the handler
    // runs.
    UserInfo::instance()->set_password("secret");
    PGSignupLayer* channel = PGSignupLayer::create();
    ASSERT_NE(channel, nullptr);
    // popupTexts() searches the running scene, so the layer is attached to it first.
    running()->addChild(channel);
    bp::PmResponseSignup refused;
    refused.set_signup_result(2);
    // "token" differs from the stored "secret", so the checks below would show it if the handler
    // kept the token as the password.
    channel->SignupCallback(refused, "zolt_uc_4", "token");
    EXPECT_EQ(popupTexts(), std::vector<std::string>{text(41)});
    ASSERT_TRUE(CredentialStore::instance()->Read(&stored));
    EXPECT_EQ(stored, "secret");
    EXPECT_EQ(UserInfo::instance()->password(), "secret");
    EXPECT_EQ(UserInfo::instance()->user_id(), "zolt_uc_4");
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("login_channel"), 4);
    takeMessageBoxes();
}

TEST_F(SignupTest, TheLoginFormChecksItsFieldsAndFinishesTheTutorialOnSuccess) {
    // Saved before the scene is opened, because the login board starts its overlay from the stored
    // step.
    Tutorial::instance()->saveState(3, 25);
    SignupScene* scene = openScene(false);
    LoginLayer* login = scene->login_layer();
    ASSERT_NE(login, nullptr);
    // The tutorial's sign-up chain starts on the login board at step 25.
    ASSERT_EQ(findAll<TutorialLayer>(login).size(), 1u);
    EXPECT_EQ(findAll<TutorialLayer>(login)[0]->current_step(), "startSignup");
    // The fields show once the board has stopped.
    EXPECT_FALSE(login->id_field()->isVisible());
    // At 64 frames a second this is about 1.6 seconds, enough for the board to come to rest.
    step(103);
    EXPECT_TRUE(login->id_field()->isVisible());
    // Its one text takes a tap once shown and leaves the form free.
    TutorialLayer* overlay = findAll<TutorialLayer>(login)[0];
    ASSERT_TRUE(overlay->ready());
    tapAndStep(engine::Point(320, 480));
    EXPECT_EQ(overlay->current_step(), "SignupProgress");
    // The overlay itself stays attached, but without children it has nothing left to draw over the
    // form.
    EXPECT_EQ(overlay->getChildrenCount(), 0u);

    login->FormSubmitCallback(nullptr);
    EXPECT_EQ(popupTexts(), std::vector<std::string>{text(9)});
    closePopups();
    login->id_field()->setString("ab");  // no length check on this form
    login->FormSubmitCallback(nullptr);
    EXPECT_EQ(popupTexts(), std::vector<std::string>{text(2)});
    closePopups();

    login->password_field()->setString("pw");
    // Stands in for a finished login request: the handler reads the login state, shows text 22
    // when it is false, and stores the login when it is true.
    UserInfo::instance()->set_LoginState(false);
    login->UserInfoLoadingFinished();
    EXPECT_EQ(popupTexts(), std::vector<std::string>{text(22)});
    closePopups();
    UserInfo::instance()->set_LoginState(true);
    login->UserInfoLoadingFinished();
    EXPECT_FALSE(Tutorial::instance()->state());
    std::string stored;
    ASSERT_TRUE(CredentialStore::instance()->Read(&stored));
    // The id and password come from the form's fields, still filled with "ab" and "pw" after the
    // refused attempt.
    EXPECT_EQ(stored, "pw");
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("user_id"), "ab");
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("id_login_"));
    // The scene change takes effect only with the next frame.
    step();
    EXPECT_EQ(runningSceneType(), SCENE_RANKING);
    takeMessageBoxes();
}

TEST_F(SignupTest, TouchesOnTheFieldAreasMoveTheKeyboard) {
    SignupLayer* form = openScene(true)->signup_layer();
    ASSERT_NE(form, nullptr);
    engine::IMEDispatcher* ime = engine::IMEDispatcher::getInstance();
    // The handlers are called directly with no sender. Each call names a field other than the one
    // that holds the keyboard, so every check needs a real move.
    form->touchPassArea(nullptr);
    EXPECT_EQ(ime->getAttachedDelegate(), form->password_field());
    form->touchPassreArea(nullptr);
    EXPECT_EQ(ime->getAttachedDelegate(), form->password_again_field());
    form->touchIDArea(nullptr);
    EXPECT_EQ(ime->getAttachedDelegate(), form->id_field());
    tapAndStep(engine::Point(600, 40));  // outside every area
    EXPECT_EQ(ime->getAttachedDelegate(), nullptr);
    // Leaves only the agreement's call to be counted.
    platform().clearCalls();
    form->touchAgreeArea(nullptr);
    ASSERT_EQ(platform().calls().size(), 1u);
    EXPECT_EQ(platform().calls()[0],
              "OpenWebBrowser(" + endpoints::ServerBase(endpoints::kDownload) + "/agree|opened)");

    // The login board: its two areas, and anywhere else closes both.
    SignupScene* scene = dynamic_cast<SignupScene*>(running());
    scene->openLoginPopup();
    // The login fields appear only once the board has stopped, so this waits somewhat longer than
    // the 103 frames used in the login test before tapping.
    step(110);
    LoginLayer* login = scene->login_layer();
    ASSERT_NE(login, nullptr);
    // Here real taps are used: the password area is at y 820 and the id area at y 910, and (100,
    // 100) is in neither.
    tapAndStep(engine::Point(300, 820));
    EXPECT_EQ(ime->getAttachedDelegate(), login->password_field());
    tapAndStep(engine::Point(300, 910));
    EXPECT_EQ(ime->getAttachedDelegate(), login->id_field());
    tapAndStep(engine::Point(100, 100));
    EXPECT_EQ(ime->getAttachedDelegate(), nullptr);
    takeMessageBoxes();
}

}  // namespace
}  // namespace zolt::test
