/*
 * Starts one Java VM for the test process and drives a Java helper class through JNI. The calls on
 * the helper take the thread's environment from env(), which starts the VM on first use, then look
 * up the class, call a static method on it and clear a pending Java exception. A VM that does not
 * start or a missing helper class becomes a test failure, while the caller gets an empty or false
 * result and need not check for null itself.
 */
#include "support/jvm/JvmFixture.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/jni/JniHelper.h"

namespace zolt::test {
namespace {

constexpr const char* kHelper = "org/dovrakit/lib/DovrakitHelper";

JavaVM* startVm() {
    std::string classPath = std::string("-Djava.class.path=") + ZOLT_JAVA_JAR;
    JavaVMOption options[3];
    // The option holds a bare pointer into classPath, so that string has to stay alive and
    // unchanged until JNI_CreateJavaVM returns.
    options[0].optionString = const_cast<char*>(classPath.c_str());
    options[1].optionString = const_cast<char*>("-Xcheck:jni");
    options[2].optionString = const_cast<char*>("-Xrs");
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = 3;
    args.options = options;
    // An option the VM does not know makes the start fail instead of being dropped silently.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) return nullptr;
    // Must come before any getEnv() call, since env() gets its environment from JniHelper and not
    // from the pointer returned here.
    engine::JniHelper::setJavaVM(vm);
    return vm;
}

jclass helperClass(JNIEnv* env) {
    jclass cls = env->FindClass(kHelper);
    if (cls == nullptr) {
        // A failed FindClass leaves a Java exception pending, and most JNI calls are not allowed
        // until it is cleared.
        engine::JniHelper::clearException(env);
        ADD_FAILURE() << "class " << kHelper << " not found";
    }
    return cls;
}

}  // namespace

JavaVM* Jvm::vm() {
    // The static is set once, even when threads race to it. A failed start is kept as null and not
    // tried again, but each later call reports the failure anew.
    static JavaVM* vm = startVm();
    if (vm == nullptr) ADD_FAILURE() << "the Java VM did not start (class path " ZOLT_JAVA_JAR ")";
    return vm;
}

JNIEnv* Jvm::env() {
    if (vm() == nullptr) return nullptr;
    return engine::JniHelper::getEnv();
}

std::vector<std::string> Jvm::helperCalls() {
    std::vector<std::string> out;
    JNIEnv* e = env();
    if (e == nullptr) return out;
    jclass cls = helperClass(e);
    if (cls == nullptr) return out;
    jmethodID m = e->GetStaticMethodID(cls, "recordedCalls", "()[Ljava/lang/String;");
    auto arr = static_cast<jobjectArray>(e->CallStaticObjectMethod(cls, m));
    if (!engine::JniHelper::clearException(e) && arr != nullptr) {
        const jsize n = e->GetArrayLength(arr);
        for (jsize i = 0; i < n; ++i) {
            auto s = static_cast<jstring>(e->GetObjectArrayElement(arr, i));
            out.push_back(engine::JniHelper::jstring2string(e, s));
            // Released inside the loop because no Java frame returns here to free local
            // references, so a long list would pile them up.
            e->DeleteLocalRef(s);
        }
    }
    if (arr != nullptr) e->DeleteLocalRef(arr);
    e->DeleteLocalRef(cls);
    return out;
}

void Jvm::clearHelperCalls() {
    callStaticVoid(kHelper, "clearRecordedCalls");
}

void Jvm::setHelperProperty(const std::string& key, const char* value) {
    JNIEnv* e = env();
    if (e == nullptr) return;
    jclass cls = helperClass(e);
    if (cls == nullptr) return;
    jmethodID m = e->GetStaticMethodID(cls, "setProperty", "(Ljava/lang/String;Ljava/lang/String;)V");
    jstring k = engine::JniHelper::newStringUTF(e, key);
    jstring v = value != nullptr ? engine::JniHelper::newStringUTF(e, value) : nullptr;
    e->CallStaticVoidMethod(cls, m, k, v);
    EXPECT_FALSE(engine::JniHelper::clearException(e));
    e->DeleteLocalRef(k);
    if (v != nullptr) e->DeleteLocalRef(v);
    e->DeleteLocalRef(cls);
}

bool Jvm::awaitHelperResults(long timeoutMillis) {
    JNIEnv* e = env();
    if (e == nullptr) return false;
    jclass cls = helperClass(e);
    if (cls == nullptr) return false;
    jmethodID m = e->GetStaticMethodID(cls, "awaitResults", "(J)Z");
    const jboolean done = e->CallStaticBooleanMethod(cls, m, static_cast<jlong>(timeoutMillis));
    // The exception is cleared before the result counts: after a throw the value in done means
    // nothing.
    const bool failed = engine::JniHelper::clearException(e);
    e->DeleteLocalRef(cls);
    return !failed && done == JNI_TRUE;
}

bool Jvm::callStaticVoid(const char* classPath, const char* name) {
    JNIEnv* e = env();
    if (e == nullptr) return false;
    engine::JniMethodInfo info;
    if (!engine::JniHelper::getStaticMethodInfo(info, classPath, name, "()V")) return false;
    e->CallStaticVoidMethod(info.classID, info.methodID);
    const bool failed = engine::JniHelper::clearException(e);
    // The lookup leaves a local reference to the class in info, and this method has to release it.
    e->DeleteLocalRef(info.classID);
    return !failed;
}

}  // namespace zolt::test
