// The engine's natives of org.dovrakit.lib.DovrakitRenderer: frames, touches, keys, pause,
// resume and text input. (nativeInit is the game's own.)
#include <jni.h>
#include <org_dovrakit_lib_DovrakitRenderer.h>

#include "engine/host/HostBridge.h"
#include "engine/host/HostInterface.h"
#include "engine/jni/JniHelper.h"

using namespace engine;

extern "C" {

// The VM finds a native by its exported name, built from the package, class and method names, so
// renaming or moving the Java side means renaming the function here too. extern "C" keeps C++ from
// mangling that name.
JNIEXPORT jboolean JNICALL Java_org_dovrakit_lib_DovrakitRenderer_nativeRender(JNIEnv*, jobject) {
    return hostbridge::renderFrame() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_org_dovrakit_lib_DovrakitRenderer_nativeStepFrame(JNIEnv*, jobject,
                                                                                  jfloat dt) {
    return hostbridge::stepFrame(dt) ? JNI_TRUE : JNI_FALSE;
}

// Each of the four touch natives carries one finger's event. The id and coordinates go to the
// bridge unscaled, so any conversion to other coordinates has to happen on one side of this call,
// not here.
JNIEXPORT void JNICALL Java_org_dovrakit_lib_DovrakitRenderer_nativeTouchesBegin(JNIEnv*, jobject, jint id,
                                                                                 jfloat x, jfloat y) {
    hostbridge::touch(ZOLT_TOUCH_BEGAN, id, x, y);
}

JNIEXPORT void JNICALL Java_org_dovrakit_lib_DovrakitRenderer_nativeTouchesMove(JNIEnv*, jobject, jint id,
                                                                                jfloat x, jfloat y) {
    hostbridge::touch(ZOLT_TOUCH_MOVED, id, x, y);
}

JNIEXPORT void JNICALL Java_org_dovrakit_lib_DovrakitRenderer_nativeTouchesEnd(JNIEnv*, jobject, jint id,
                                                                               jfloat x, jfloat y) {
    hostbridge::touch(ZOLT_TOUCH_ENDED, id, x, y);
}

JNIEXPORT void JNICALL Java_org_dovrakit_lib_DovrakitRenderer_nativeTouchesCancel(JNIEnv*, jobject, jint id,
                                                                                  jfloat x, jfloat y) {
    hostbridge::touch(ZOLT_TOUCH_CANCELLED, id, x, y);
}

// Android's key codes: 4 is back, 82 is menu.
JNIEXPORT jboolean JNICALL Java_org_dovrakit_lib_DovrakitRenderer_nativeKeyDown(JNIEnv*, jobject,
                                                                                jint keyCode) {
    if (keyCode == 4) {
        hostbridge::key(ZOLT_KEY_BACK);
        return JNI_TRUE;
    }
    if (keyCode == 82) {
        hostbridge::key(ZOLT_KEY_MENU);
        return JNI_TRUE;
    }
    // JNI_FALSE tells Java that the key was not taken here, and nothing has been sent to the
    // bridge for it.
    return JNI_FALSE;
}

JNIEXPORT void JNICALL Java_org_dovrakit_lib_DovrakitRenderer_nativeOnPause(JNIEnv*, jobject) {
    hostbridge::enterBackground();
}

JNIEXPORT void JNICALL Java_org_dovrakit_lib_DovrakitRenderer_nativeOnResume(JNIEnv*, jobject) {
    hostbridge::enterForeground();
}

JNIEXPORT void JNICALL Java_org_dovrakit_lib_DovrakitRenderer_nativeInsertText(JNIEnv* env, jobject,
                                                                               jstring text) {
    // JNI's own GetStringUTFChars gives modified UTF-8, which writes a character such as U+1F600
    // as two three-byte surrogates; the helper gives the standard four bytes. A null text becomes
    // an empty string and is still passed on.
    const std::string utf8 = JniHelper::jstring2string(env, text);
    // The pointer is valid only while utf8 lives, that is, during this call. As a C string, the
    // text ends at its first NUL character.
    hostbridge::insertText(utf8.c_str());
}

JNIEXPORT void JNICALL Java_org_dovrakit_lib_DovrakitRenderer_nativeDeleteBackward(JNIEnv*, jobject) {
    hostbridge::deleteBackward();
}

}  // extern "C"

namespace engine {
// Referenced by the JNI support so that these natives are linked with it.
void linkRendererNatives() {
    // A linker takes an object from a static library only when something refers to one of its
    // symbols, and natives looked up by name at run time have no such reference. This call extends
    // the chain to the bridge.
    hostbridge::link();
}
}  // namespace engine
