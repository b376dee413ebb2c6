// The game library's JNI entry points: the Java side loads the library (JNI_OnLoad) and its
// renderer calls nativeInit whenever its GL surface is made.
#include <jni.h>
#include <org_dovrakit_lib_DovrakitRenderer.h>

#include "app/GameApplication.h"
#include "engine/jni/JniHelper.h"

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    engine::JniHelper::setJavaVM(vm);
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_org_dovrakit_lib_DovrakitRenderer_nativeInit(JNIEnv*, jobject, jint width,
                                                                         jint height) {
    GameRendererInit(width, height);
}

}  // extern "C"
