// The game library's JNI entry points: the Java side loads the library (JNI_OnLoad) and its
// renderer calls nativeInit whenever its GL surface is made. The library also registers the
// desktop host's play-through driver.
#include <jni.h>
#include <org_dovrakit_lib_DovrakitRenderer.h>

#include "app/GameApplication.h"
#include "engine/jni/JniHelper.h"
#include "playthrough/PlayThrough.h"

namespace {

// The desktop play-through, for the host's --autoplay; it does nothing until started.
const bool g_playthrough = (playthrough::Register(), true);

}  // namespace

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
