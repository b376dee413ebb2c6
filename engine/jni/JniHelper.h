#pragma once
// JNI support: the process's Java VM, the environment of the calling thread, static method
// look-ups and string conversion between Java strings and UTF-8.
#include <jni.h>

#include <string>

namespace engine {

struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;  // a local reference: the caller deletes it after the call
    jmethodID methodID = nullptr;
};

class JniHelper {
public:
    // Stores the VM (JNI_OnLoad does this); null forgets it.
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();

    // The calling thread's environment, attaching the thread to the VM when it is not attached
    // yet (it is detached again when the thread ends). Null without a VM or when attaching fails.
    static JNIEnv* getEnv();

    // Looks up the static method `methodName` with JNI `signature` in the class at `classPath`
    // ("org/dovrakit/lib/DovrakitHelper"). On failure any pending Java exception is cleared, no
    // local reference is left behind, and false is returned.
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* classPath, const char* methodName,
                                    const char* signature);

    // A Java string as UTF-8 (surrogate pairs joined, unpaired surrogates as U+FFFD); null gives "".
    static std::string jstring2string(jstring str);
    static std::string jstring2string(JNIEnv* env, jstring str);

    // A new local Java string from UTF-8 text; invalid bytes become U+FFFD. Null without an env.
    static jstring newStringUTF(JNIEnv* env, const std::string& utf8);

    // Clears a pending Java exception, describing it on standard error; true if there was one.
    static bool clearException(JNIEnv* env);
};

}  // namespace engine
