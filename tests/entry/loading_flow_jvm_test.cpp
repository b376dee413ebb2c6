// The returning player's login with the Java side in a VM answering the channel login (the
// JNI backend, not the recording one).

#include <org_dovrakit_lib_DovrakitHelper.h>

#include "EntryFixture.h"
#include "engine/jni/JniHelper.h"
#include "shell/JniPlatformBackend.h"
#include "shell/Tutorial.h"
#include "support/jvm/JvmFixture.h"

namespace zolt::test {
namespace {

// Runs the returning player's login with a Java helper in an embedded VM giving the channel's
// answer. SetUp replaces the recording backend, sets the answer as helper properties and registers
// the native method through which Java hands the result back. The test then goes from the loading
// scene to the hub and checks the helper's calls, the sync request and the connect.
class LoadingFlowJvmTest : public EntryFixture {
protected:
    void SetUp() override {
        EntryFixture::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be asked for
        // here.
        if (IsSkipped()) return;
        ASSERT_NE(Jvm::vm(), nullptr);
        Platform::SetBackend(nullptr);
        Jvm::setHelperProperty("login.userId", "zolt_uc_4");
        Jvm::setHelperProperty("login.password", "channel-token");
        Jvm::setHelperProperty("login.ok", "true");
        Jvm::clearHelperCalls();
        RegisterLoginNative();
        storeTutorial(4, 27);
        // Differs from the channel's token, so the connect shows which of the two was sent.
        UserInfo::instance()->set_password("server-pass");
    }
    void TearDown() override {
        // The VM lives on after the test, so the answers are taken out again.
        for (const char* key : {"login.userId", "login.password", "login.ok"})
            Jvm::setHelperProperty(key, nullptr);
        EntryFixture::TearDown();
    }
    // An embedded VM does not look natives up in the executable by name.
    static void RegisterLoginNative() {
        JNIEnv* env = Jvm::env();
        ASSERT_NE(env, nullptr);
        jclass cls = env->FindClass(JniPlatformBackend::kHelperClass);
        ASSERT_NE(cls, nullptr);
        // Name and signature must match the Java declaration: two strings and a boolean in,
        // nothing back. Otherwise the registration fails.
        JNINativeMethod login = {
            const_cast<char*>("nativeReturnLoginResult"),
            const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Z)V"),
            reinterpret_cast<void*>(&Java_org_dovrakit_lib_DovrakitHelper_nativeReturnLoginResult)};
        EXPECT_EQ(env->RegisterNatives(cls, &login, 1), JNI_OK);
        // A failed registration leaves a Java exception pending, which would disturb later JNI
        // calls.
        engine::JniHelper::clearException(env);
        env->DeleteLocalRef(cls);
    }
};

TEST_F(LoadingFlowJvmTest, TheJavaSidesChannelLoginLeadsThroughTheSyncToTheHub) {
    SceneManager::instance()->ChangeScene(SCENE_LOADING);
    ASSERT_TRUE(stepUntilImage("loading_text_2.png"));
    ASSERT_TRUE(tapImage("null.png"));
    ASSERT_TRUE(stepUntilScene(SCENE_RANKING));
    const auto calls = Jvm::helperCalls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "paygateLogin"), calls.end());
    ASSERT_EQ(posts("/uc/sid_info").size(), 1u);
    EXPECT_EQ(posts("/uc/sid_info")[0].body, "sid=zolt_uc_4&");
    const auto connects = received<bp::PmRequestConnect>(pt::REQUEST_CONNECT);
    ASSERT_EQ(connects.size(), 1u);
    EXPECT_EQ(connects[0].password(), "server-pass");
}

}  // namespace
}  // namespace zolt::test
