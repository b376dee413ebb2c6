// JNI support against a real Java VM running the Java stand-in classes.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/jni/JniHelper.h"
#include "support/jvm/JvmFixture.h"

using engine::JniHelper;
using engine::JniMethodInfo;
using zolt::test::Jvm;

namespace {

// Checks the JNI helper against a real VM: method lookup, string conversion, calls with arguments
// and attaching threads. The tests find static methods of one Java class by name and signature,
// call them through the env and class reference that the lookup fills in, and release that
// reference themselves. Properties set beforehand decide what the Java getters answer, and a
// record of calls shows what reached Java. The last test goes the other way: Java calls a native
// function, which posts its result to the director for the main thread.
constexpr const char* kHelper = "org/dovrakit/lib/DovrakitHelper";

struct MethodCase {
    const char* name;
    const char* signature;
};

// The static methods the game's bridge calls, with the signatures it looks them up by.
const MethodCase kHelperMethods[] = {
    {"getDeviceInfoString", "()Ljava/lang/String;"},
    {"paygateLogin", "()V"},
    {"paygateUserCenter", "()V"},
    {"paygateRecharge", "(JI)V"},
    {"getImei", "()Ljava/lang/String;"},
    {"getPhoneNumber", "()Ljava/lang/String;"},
    {"startCrawlContactsList", "()V"},
    {"isContactsCrawlFinished", "()Z"},
    {"getCrawledContactsList", "()Ljava/lang/String;"},
    {"sendSms", "(Ljava/lang/String;Ljava/lang/String;)V"},
    {"sendShareMessage", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"},
    {"DisplayWebView", "(Ljava/lang/String;)V"},
    {"ShowWebView", "()V"},
    {"HideWebView", "()V"},
    {"OpenWebBrowser", "(Ljava/lang/String;)V"},
    {"runNotificationService", "(Ljava/lang/String;IJ)V"},
    {"stopNotificationService", "()V"},
    {"runLocalNotification", "(ILjava/lang/String;Ljava/lang/String;I)V"},
    {"openImageGallery", "()V"},
    // The two result methods the Java side calls back on.
    {"nativeReturnPurchaseResult", "(JLjava/lang/String;Z)V"},
    {"nativeReturnLoginResult", "(Ljava/lang/String;Ljava/lang/String;Z)V"},
};

// Calls a static getter without arguments and converts its answer; a null Java string comes back
// empty. Both local references are deleted by hand because the caller is native code that does not
// return to Java, where the VM would otherwise free them.
std::string callStringGetter(const char* name) {
    JniMethodInfo info;
    // EXPECT and not ASSERT, because ASSERT macros only work in functions returning void; the
    // check on env below does the early return.
    EXPECT_TRUE(JniHelper::getStaticMethodInfo(info, kHelper, name, "()Ljava/lang/String;"));
    if (info.env == nullptr) return "<lookup failed>";
    auto s = static_cast<jstring>(info.env->CallStaticObjectMethod(info.classID, info.methodID));
    std::string out = JniHelper::jstring2string(s);
    if (s != nullptr) info.env->DeleteLocalRef(s);
    info.env->DeleteLocalRef(info.classID);
    return out;
}

}  // namespace

TEST(JniJvm, EveryHelperMethodIsFoundWithItsSignature) {
    ASSERT_NE(Jvm::vm(), nullptr);
    for (const auto& c : kHelperMethods) {
        JniMethodInfo info;
        EXPECT_TRUE(JniHelper::getStaticMethodInfo(info, kHelper, c.name, c.signature)) << c.name;
        EXPECT_NE(info.methodID, nullptr) << c.name;
        // Each lookup that succeeds hands out a new local reference. The table has 21 rows, while
        // the VM promises room for only 16 local references unless more are requested.
        if (info.classID != nullptr) info.env->DeleteLocalRef(info.classID);
    }
}

TEST(JniJvm, FailedLookupsReturnFalseAndLeaveNoPendingException) {
    ASSERT_NE(Jvm::vm(), nullptr);
    const MethodCase bad[] = {
        {"getImei", "()I"},                    // wrong signature
        {"noSuchMethod", "()V"},               // missing method
        {"sendSms", "(Ljava/lang/String;)V"},  // wrong argument list
    };
    for (const auto& c : bad) {
        JniMethodInfo info;
        EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, kHelper, c.name, c.signature)) << c.name;
        // A null class also means the caller has nothing to release after a failed lookup.
        EXPECT_EQ(info.classID, nullptr);
        // A failed class or method lookup in JNI leaves a Java exception pending, and most JNI
        // calls are forbidden until it is cleared, so the helper must clear it before returning
        // false.
        EXPECT_FALSE(Jvm::env()->ExceptionCheck()) << c.name;
    }
    JniMethodInfo info;
    EXPECT_FALSE(
        JniHelper::getStaticMethodInfo(info, "org/dovrakit/lib/Missing", "getImei", "()Ljava/lang/String;"));
    EXPECT_FALSE(Jvm::env()->ExceptionCheck());
}

TEST(JniJvm, StringsConvertBothWaysIncludingNullAndSupplementaryCharacters) {
    JNIEnv* env = Jvm::env();
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(JniHelper::jstring2string(nullptr), "");

    // Covers UTF-8 sequences of one to four bytes, the empty string and an embedded zero. The last
    // two samples are the hard ones: JNI's modified UTF-8 writes characters above U+FFFF as two
    // three-byte surrogates and zero as C0 80, so standard UTF-8 does not pass through it
    // unchanged.
    const std::string samples[] = {"",
                                   "plain",
                                   "caf\xC3\xA9",
                                   "\xE4\xB8\xAD\xE6\x96\x87",
                                   "smile \xF0\x9F\x98\x80 end",
                                   std::string("nul\0in", 6)};
    for (const auto& s : samples) {
        jstring j = JniHelper::newStringUTF(env, s);
        ASSERT_NE(j, nullptr);
        EXPECT_EQ(JniHelper::jstring2string(env, j), s);
        env->DeleteLocalRef(j);
    }
    // The emoji is one surrogate pair on the Java side.
    jstring j = JniHelper::newStringUTF(env, "\xF0\x9F\x98\x80");
    // GetStringLength counts UTF-16 units and not characters, hence 2 for a single emoji.
    EXPECT_EQ(env->GetStringLength(j), 2);
    env->DeleteLocalRef(j);
    // Invalid UTF-8 becomes U+FFFD instead of reaching the VM.
    j = JniHelper::newStringUTF(env,
                                "a\xFF"
                                "b\xC0\xAF");
    // Each of the three bad bytes gets its own replacement: FF and C0 can never start a valid
    // sequence, and AF is a continuation byte without a lead. The literals are split before "b"
    // because it would otherwise be read as another hex digit of the escape.
    EXPECT_EQ(JniHelper::jstring2string(env, j),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD\xEF\xBF\xBD");
    env->DeleteLocalRef(j);
}

TEST(JniJvm, GettersAnswerFromPropertiesAndMissingAnswersAreEmpty) {
    ASSERT_NE(Jvm::vm(), nullptr);
    Jvm::setHelperProperty("imei", "356938035643809");
    Jvm::setHelperProperty("phoneNumber", nullptr);
    // The record outlives a single test, so it is emptied before the calls that are compared
    // exactly below.
    Jvm::clearHelperCalls();
    EXPECT_EQ(callStringGetter("getImei"), "356938035643809");
    EXPECT_EQ(callStringGetter("getPhoneNumber"), "");  // Java returned null
    EXPECT_EQ(Jvm::helperCalls(), (std::vector<std::string>{"getImei", "getPhoneNumber"}));
}

TEST(JniJvm, CallsAreRecordedWithTheirArgumentsAndOnlyWebAddressesOpen) {
    JNIEnv* env = Jvm::env();
    ASSERT_NE(env, nullptr);
    Jvm::clearHelperCalls();
    JniMethodInfo info;
    ASSERT_TRUE(
        JniHelper::getStaticMethodInfo(info, kHelper, "runNotificationService", "(Ljava/lang/String;IJ)V"));
    jstring host = JniHelper::newStringUTF(env, "127.0.0.1");
    // The call is variadic, so nothing converts the arguments to the signature's types; jint and
    // jlong are spelled out to match IJ. The long needs more than 32 bits, so a truncated value
    // would show in the record.
    env->CallStaticVoidMethod(info.classID, info.methodID, host, jint{9000}, jlong{1234567890123LL});
    env->DeleteLocalRef(host);
    // Must happen before info is filled again, since the next lookup overwrites the only copy of
    // this reference.
    env->DeleteLocalRef(info.classID);

    ASSERT_TRUE(JniHelper::getStaticMethodInfo(info, kHelper, "DisplayWebView", "(Ljava/lang/String;)V"));
    // The refusal is made on the Java side: both calls go through and are recorded without an
    // exception, and only the ending, opened or refused, differs.
    for (const char* url : {"https://127.0.0.1/event", "javascript:alert(1)"}) {
        jstring u = JniHelper::newStringUTF(env, url);
        env->CallStaticVoidMethod(info.classID, info.methodID, u);
        env->DeleteLocalRef(u);
    }
    env->DeleteLocalRef(info.classID);
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(Jvm::helperCalls(),
              (std::vector<std::string>{"runNotificationService(127.0.0.1|9000|1234567890123)",
                                        "DisplayWebView(https://127.0.0.1/event|opened)",
                                        "DisplayWebView(javascript:alert(1)|refused)"}));
}

TEST(JniJvm, AnotherThreadIsAttachedOnDemandAndCanCallJava) {
    ASSERT_NE(Jvm::vm(), nullptr);
    Jvm::setHelperProperty("deviceInfo", "model=desk&os=linux&");
    std::string seen;
    bool attachedAfter = false;
    // The VM does not know this thread yet, so the lookup has to attach it to obtain an env. The
    // two results are read only after join, so they need no lock.
    std::thread t([&] {
        seen = callStringGetter("getDeviceInfoString");
        JNIEnv* env = nullptr;
        // GetEnv answers JNI_OK only on an attached thread, so this shows that the attachment
        // lasts beyond the helper call.
        attachedAfter = Jvm::vm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) == JNI_OK;
    });
    t.join();
    EXPECT_EQ(seen, "model=desk&os=linux&");
    EXPECT_TRUE(attachedAfter);
}

namespace {

// Stands in for the game's result natives: converts on the Java thread, hands over to the main
// thread through the director's task queue.
struct LoginSeen {
    std::string userId, password;
    bool ok = false;
    std::thread::id javaThread, mainThread;
    bool inFrame = false;
    // Tells a result that has not run yet (0) from one that ran exactly once (1).
    int count = 0;
};
// A global, because a JNI native has no parameter for test context. Only the posted task writes
// it, on the thread that steps the director, so the test reads it without a lock.
LoginSeen g_login;

// The strings are converted before posting because the jstring arguments and env are valid only on
// this thread and during this call; the task carries its own copies.
void JNICALL testLoginResult(JNIEnv* env, jclass, jstring userId, jstring password, jboolean ok) {
    std::string u = JniHelper::jstring2string(env, userId);
    std::string p = JniHelper::jstring2string(env, password);
    const auto javaThread = std::this_thread::get_id();
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread([u, p, ok, javaThread] {
        g_login.userId = u;
        g_login.password = p;
        g_login.ok = ok != JNI_FALSE;
        g_login.javaThread = javaThread;
        g_login.mainThread = std::this_thread::get_id();
        g_login.inFrame = engine::Director::getInstance()->isInFrame();
        ++g_login.count;
    });
}

}  // namespace

TEST(JniJvm, ALoginResultFromAJavaThreadReachesTheMainThread) {
    JNIEnv* env = Jvm::env();
    ASSERT_NE(env, nullptr);
    jclass cls = env->FindClass(kHelper);
    ASSERT_NE(cls, nullptr);
    JNINativeMethod natives[] = {
        {const_cast<char*>("nativeReturnLoginResult"),
         const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Z)V"),
         reinterpret_cast<void*>(testLoginResult)},
    };
    // Binds the Java native method to the function above. This has to precede paygateLogin, or
    // Java would find no implementation when it reports the result.
    ASSERT_EQ(env->RegisterNatives(cls, natives, 1), JNI_OK);
    env->DeleteLocalRef(cls);

    Jvm::setHelperProperty("login.userId", "uid-\xE4\xB8\xAD");
    Jvm::setHelperProperty("login.password", nullptr);  // a null Java string
    Jvm::setHelperProperty("login.ok", "true");
    // Creates the director here, so that the callback on the Java thread is not the first to ask
    // for it.
    engine::Director::getInstance();
    JniMethodInfo info;
    ASSERT_TRUE(JniHelper::getStaticMethodInfo(info, kHelper, "paygateLogin", "()V"));
    info.env->CallStaticVoidMethod(info.classID, info.methodID);
    info.env->DeleteLocalRef(info.classID);
    // Waits for the Java thread to report; otherwise the zero count below would prove nothing, as
    // the task might not have been posted yet.
    ASSERT_TRUE(Jvm::awaitHelperResults(10000));
    EXPECT_EQ(g_login.count, 0);  // posted, not yet run
    engine::Director::getInstance()->stepFrame(1.0f / 64);
    ASSERT_EQ(g_login.count, 1);
    EXPECT_EQ(g_login.userId, "uid-\xE4\xB8\xAD");
    EXPECT_EQ(g_login.password, "");
    EXPECT_TRUE(g_login.ok);
    EXPECT_EQ(g_login.mainThread, std::this_thread::get_id());
    EXPECT_NE(g_login.javaThread, g_login.mainThread);
    EXPECT_TRUE(g_login.inFrame);
    engine::Director::destroyInstance();
}
