// The bridge against a Java VM running the Java stand-in class.
#include <gtest/gtest.h>
#include <org_dovrakit_lib_DovrakitHelper.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/jni/JniHelper.h"
#include "shell/JniPlatformBackend.h"
#include "shell/Platform.h"
#include "platform_calls.h"
#include "platform_result_layer.h"
#include "support/game/GameHarness.h"
#include "support/jvm/JvmFixture.h"

namespace zolt::test {
namespace {

// The JNI backend talking to the stand-in, whose answers and record are fresh for each test.
class PlatformJvmTest : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        ASSERT_NE(Jvm::vm(), nullptr);
        // Takes the place of the backend the harness installed; with null the calls go through
        // JNI.
        Platform::SetBackend(nullptr);
        // Setting null removes a property. The properties belong to the VM, which outlives a
        // single test, so values left by an earlier one would otherwise be answered here.
        for (const auto& [key, value] : platformAnswers()) Jvm::setHelperProperty(key, nullptr);
        // These keys are set by the login and purchase test and are not part of platformAnswers,
        // so they need their own reset.
        for (const char* key :
             {"login.userId", "login.password", "login.ok", "purchase.orderId", "purchase.ok"})
            Jvm::setHelperProperty(key, nullptr);
        Jvm::clearHelperCalls();
        Platform::StartResultDelivery();  // as the launch does
    }
};

// An embedded VM does not look natives up in the executable by name: register the real ones.
void registerResultNatives() {
    JNIEnv* env = Jvm::env();
    ASSERT_NE(env, nullptr);
    jclass cls = env->FindClass(JniPlatformBackend::kHelperClass);
    ASSERT_NE(cls, nullptr);
    // The signatures must match the Java declarations exactly. "(JLjava/lang/String;Z)V" takes a
    // long, a string and a boolean and returns nothing. The casts are there because
    // JNINativeMethod has non-const char pointers.
    JNINativeMethod methods[] = {
        {const_cast<char*>("nativeReturnPurchaseResult"), const_cast<char*>("(JLjava/lang/String;Z)V"),
         reinterpret_cast<void*>(&Java_org_dovrakit_lib_DovrakitHelper_nativeReturnPurchaseResult)},
        {const_cast<char*>("nativeReturnLoginResult"),
         const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Z)V"),
         reinterpret_cast<void*>(&Java_org_dovrakit_lib_DovrakitHelper_nativeReturnLoginResult)},
    };
    EXPECT_EQ(env->RegisterNatives(cls, methods, 2), JNI_OK);
    // A failed registration leaves a Java exception pending; clearing it keeps it out of later JNI
    // calls.
    engine::JniHelper::clearException(env);
    // This code was not called from Java, so no return to Java would free the local reference.
    env->DeleteLocalRef(cls);
}

TEST_F(PlatformJvmTest, EveryCallReachesTheJavaHelperWithItsArgumentsAndAnswers) {
    for (const auto& [key, value] : platformAnswers()) Jvm::setHelperProperty(key, value.c_str());
    for (const PlatformCall& call : platformCalls()) {
        SCOPED_TRACE(call.name);
        // Emptied for each row, so the comparison with a one-element vector also fails when a call
        // reaches Java twice.
        Jvm::clearHelperCalls();
        EXPECT_EQ(call.run(), call.answer);
        EXPECT_EQ(Jvm::helperCalls(), std::vector<std::string>{call.record});
    }
}

TEST_F(PlatformJvmTest, ManyCallsLeaveNoLocalReferenceBehind) {
    for (const auto& [key, value] : platformAnswers()) Jvm::setHelperProperty(key, value.c_str());
    const std::vector<PlatformCall> calls = platformCalls();
    // The VM reports reference trouble as text, so both streams are captured and searched
    // afterwards. Repeating the table lets a reference leaked per call add up.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    for (int round = 0; round < 20; ++round)
        for (const PlatformCall& call : calls) call.run();
    const std::string out = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_EQ(out.find("local ref"), std::string::npos) << out;
    EXPECT_EQ(out.find("WARNING"), std::string::npos) << out;
    // 20 rounds of 19 calls make 380 records, which rules out that the output stayed quiet because
    // calls did not reach Java.
    EXPECT_EQ(Jvm::helperCalls().size(), 20 * calls.size());
}

TEST_F(PlatformJvmTest, LoginAndPurchaseAnsweredOnAJavaThreadReachTheLayerOnceOnTheMainThreadNextFrame) {
    // Has to come before the calls below, since the Java threads answer through these natives.
    registerResultNatives();
    Jvm::setHelperProperty("login.userId", "渠道-77");
    Jvm::setHelperProperty("login.password", "t0ken");
    Jvm::setHelperProperty("login.ok", "true");
    Jvm::setHelperProperty("purchase.orderId", "ORD-1");
    Jvm::setHelperProperty("purchase.ok", "false");
    ResultLayer* layer = ResultLayer::make();
    Platform::LoginSetCallback(layer, &ResultLayer::onLogin);
    Platform::PaygateSetCallback(layer, &ResultLayer::onPurchase);

    Platform::PaygateLogin();
    Platform::PaygateRecharge(42, 600);
    ASSERT_TRUE(Jvm::awaitHelperResults(10000));
    // Both answers have been given by now, yet the layer has heard nothing: they are held back
    // until a frame runs on the main thread.
    EXPECT_TRUE(layer->events.empty());

    step();
    std::vector<std::string> events = layer->events;
    std::sort(events.begin(), events.end());  // the two Java threads may answer in either order
    EXPECT_EQ(events, (std::vector<std::string>{"login 渠道-77 t0ken ok", "purchase 600 ORD-1 failed"}));
    for (const std::thread::id& id : layer->threads) EXPECT_EQ(id, std::this_thread::get_id());
    // The test's own reference is the only one left, so nothing in the delivery still keeps the
    // layer alive.
    EXPECT_EQ(layer->getReferenceCount(), 1u);

    // Two more frames must add nothing, as a delivered result is not repeated.
    step(2);
    EXPECT_EQ(layer->events.size(), 2u);
    layer->release();
}

}  // namespace
}  // namespace zolt::test
