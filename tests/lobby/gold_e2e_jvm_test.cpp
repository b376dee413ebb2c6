// Gold bought on the dev game server with the payment answered by the Java stand-in.

#include <org_dovrakit_lib_DovrakitHelper.h>

#include "GoldEndToEnd.h"
#include "engine/jni/JniHelper.h"
#include "shell/JniPlatformBackend.h"
#include "support/jvm/JvmFixture.h"

namespace zolt::test {
namespace {

// An embedded VM does not look natives up in the executable by name: register the purchase one.
void registerPurchaseNative() {
    JNIEnv* env = Jvm::env();
    ASSERT_NE(env, nullptr);
    jclass cls = env->FindClass(JniPlatformBackend::kHelperClass);
    ASSERT_NE(cls, nullptr);
    JNINativeMethod methods[] = {
        {const_cast<char*>("nativeReturnPurchaseResult"), const_cast<char*>("(JLjava/lang/String;Z)V"),
         reinterpret_cast<void*>(&Java_org_dovrakit_lib_DovrakitHelper_nativeReturnPurchaseResult)},
    };
    EXPECT_EQ(env->RegisterNatives(cls, methods, 1), JNI_OK);
    engine::JniHelper::clearException(env);
    env->DeleteLocalRef(cls);
}

class GoldEndToEndJvmTest : public GoldEndToEndBase {
protected:
    void SetUp() override {
        GoldEndToEndBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_NE(Jvm::vm(), nullptr);
        Platform::SetBackend(nullptr);  // the JNI backend
        Jvm::clearHelperCalls();
        registerPurchaseNative();
    }
    void TearDown() override {
        Jvm::setHelperProperty("purchase.orderId", nullptr);
        Jvm::setHelperProperty("purchase.ok", nullptr);
        GoldEndToEndBase::TearDown();
    }
    std::vector<std::string> platformCalls() override { return Jvm::helperCalls(); }
    void clearPlatformCalls() override { Jvm::clearHelperCalls(); }
    void setPlatformAnswer(const std::string& key, const char* value) override {
        Jvm::setHelperProperty(key, value);
    }
};

TEST_F(GoldEndToEndJvmTest, BoughtGoldAgreesWithTheServer) {
    RunGoldFlow();
}

}  // namespace
}  // namespace zolt::test
