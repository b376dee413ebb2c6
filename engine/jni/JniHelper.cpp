/*
 * Gives native code access to the Java VM: an environment for the current thread, static method
 * lookup and string conversion. setJavaVM() has to run first, because getEnv() returns null until
 * a VM is stored and the lookups depend on it. Strings cross as UTF-16 and are converted here to
 * and from standard UTF-8, with U+FFFD in place of malformed input. Failed lookups and conversions
 * clear the Java exception and report through an empty or false result.
 */
#include "engine/jni/JniHelper.h"

#include <atomic>
#include <cstdio>
#include <vector>

namespace engine {

void linkRendererNatives();

namespace {

// Atomic because getEnv() can read it from whichever thread calls in.
std::atomic<JavaVM*> g_vm{nullptr};

// Detaches a thread that getEnv attached, when that thread ends.
struct ThreadAttachment {
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        // vm stays null on threads that getEnv() did not attach, so those are left alone. A native
        // thread attached through JNI must detach before it exits.
        if (vm != nullptr) vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment t_attachment;

// Six payload bits go into each continuation byte: U+00E9 becomes C3 A9.
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string utf16ToUtf8(const jchar* s, size_t n) {
    std::string out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        uint32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            // Joins a surrogate pair: D83D DE00 gives 10000 + F400 + 200 = 1F600 in hex. A half
            // without its partner, also at the very end, falls to the next branch.
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        appendUtf8(out, c);
    }
    return out;
}

// Decodes one UTF-8 sequence at s[i]; malformed, overlong or surrogate sequences give U+FFFD
// and consume one byte.
uint32_t decodeUtf8(const std::string& s, size_t& i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    size_t len = 0;
    // min is the smallest code point that needs this length. C0 80 decodes to 0, below 0x80, and
    // is rejected as overlong.
    uint32_t cp = 0, min = 0;
    if (c < 0x80) {
        ++i;
        return c;
    } else if ((c & 0xE0) == 0xC0) {
        len = 2, cp = c & 0x1F, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        len = 3, cp = c & 0x0F, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        len = 4, cp = c & 0x07, min = 0x10000;
    } else {
        ++i;
        return 0xFFFD;
    }
    // The sequence is cut off by the end of the string. Like every other path this one advances i,
    // so the caller's loop always ends.
    if (i + len > s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (size_t k = 1; k < len; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += len;
    return cp;
}

}  // namespace

void JniHelper::setJavaVM(JavaVM* vm) {
    // A library linking the engine statically gets the renderer natives and the desktop host
    // interface along with its JNI_OnLoad.
    linkRendererNatives();
    g_vm.store(vm);
}

JavaVM* JniHelper::getJavaVM() {
    return g_vm.load();
}

JNIEnv* JniHelper::getEnv() {
    JavaVM* vm = g_vm.load();
    if (vm == nullptr) return nullptr;
    JNIEnv* env = nullptr;
    const jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
    if (rc == JNI_OK) return env;
    if (rc != JNI_EDETACHED) {
        std::fprintf(stderr, "JniHelper: GetEnv failed (%d)\n", static_cast<int>(rc));
        return nullptr;
    }
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        std::fprintf(stderr, "JniHelper: could not attach the thread to the Java VM\n");
        return nullptr;
    }
    // Marks the thread for detaching at its end. Later calls on it get JNI_OK from GetEnv and do
    // not attach again.
    t_attachment.vm = vm;
    return env;
}

// Returns true if an exception was pending. Most JNI functions must not be called while one is, so
// failure paths come through here.
bool JniHelper::clearException(JNIEnv* env) {
    if (env == nullptr || !env->ExceptionCheck()) return false;
    env->ExceptionDescribe();
    env->ExceptionClear();
    return true;
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* classPath, const char* methodName,
                                    const char* signature) {
    // Reset first, so a failed lookup leaves nothing from an earlier one.
    info = JniMethodInfo{};
    if (classPath == nullptr || methodName == nullptr || signature == nullptr) return false;
    JNIEnv* env = getEnv();
    if (env == nullptr) return false;
    jclass cls = env->FindClass(classPath);
    if (cls == nullptr) {
        clearException(env);
        std::fprintf(stderr, "JniHelper: class %s not found\n", classPath);
        return false;
    }
    jmethodID method = env->GetStaticMethodID(cls, methodName, signature);
    if (method == nullptr) {
        clearException(env);
        env->DeleteLocalRef(cls);
        std::fprintf(stderr, "JniHelper: static method %s.%s%s not found\n", classPath, methodName,
                     signature);
        return false;
    }
    info.env = env;
    // On success the local class reference passes to the caller, who has to delete it; the failure
    // path above deletes its own.
    info.classID = cls;
    info.methodID = method;
    return true;
}

std::string JniHelper::jstring2string(jstring str) {
    if (str == nullptr) return std::string();
    return jstring2string(getEnv(), str);
}

std::string JniHelper::jstring2string(JNIEnv* env, jstring str) {
    if (env == nullptr || str == nullptr) return std::string();
    const jsize n = env->GetStringLength(str);
    std::vector<jchar> units(static_cast<size_t>(n));
    // Copies UTF-16 units rather than JNI's modified UTF-8, which encodes zero and characters
    // above U+FFFF differently from standard UTF-8.
    if (n > 0) env->GetStringRegion(str, 0, n, units.data());
    if (clearException(env)) return std::string();
    return utf16ToUtf8(units.data(), units.size());
}

jstring JniHelper::newStringUTF(JNIEnv* env, const std::string& utf8) {
    if (env == nullptr) return nullptr;
    std::vector<jchar> units;
    units.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const uint32_t cp = decodeUtf8(utf8, i);
        if (cp >= 0x10000) {
            // Splits a code point above U+FFFF into two halves: 1F600 less 10000 is F600, which
            // gives D83D and DE00.
            units.push_back(static_cast<jchar>(0xD800 + ((cp - 0x10000) >> 10)));
            units.push_back(static_cast<jchar>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<jchar>(cp));
        }
    }
    jstring s = env->NewString(units.data(), static_cast<jsize>(units.size()));
    // The result is a local reference, or null with the exception already cleared.
    if (s == nullptr) clearException(env);
    return s;
}

}  // namespace engine
