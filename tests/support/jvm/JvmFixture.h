#pragma once
// A Java VM for tests: started on first use with the Java stand-in classes on its class path,
// registered with the engine's JNI support, and kept until the process ends (a VM cannot be
// started twice in one process).
#include <jni.h>

#include <string>
#include <vector>

namespace zolt::test {

class Jvm {
public:
    // The VM, started on first call; null (and a test failure) when it cannot start.
    static JavaVM* vm();
    // The calling thread's environment (attaching it when needed).
    static JNIEnv* env();

    // DovrakitHelper's desktop controls.
    static std::vector<std::string> helperCalls();
    static void clearHelperCalls();
    static void setHelperProperty(const std::string& key, const char* value);  // null removes
    static bool awaitHelperResults(long timeoutMillis);

    // Calls a static void method without arguments; false on a Java exception (cleared).
    static bool callStaticVoid(const char* classPath, const char* name);
};

}  // namespace zolt::test
