// The demo library's JNI entry points, the same two every game library of this engine has.
#include <jni.h>

#include <cstdio>

#include "DemoApplication.h"
#include "engine/base/Director.h"
#include "engine/jni/JniHelper.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/GLView.h"

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    engine::JniHelper::setJavaVM(vm);
    std::printf("demo: library loaded\n");
    std::fflush(stdout);
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_org_dovrakit_lib_DovrakitRenderer_nativeInit(JNIEnv*, jobject, jint width,
                                                                         jint height) {
    engine::Director* director = engine::Director::getInstance();
    if (director->getOpenGLView() == nullptr) {
        engine::GLView::sharedOpenGLView()->setFrameSize(static_cast<float>(width),
                                                         static_cast<float>(height));
        auto* app = new demo::DemoApplication();
        app->run();
    } else {
        // The GL surface was made again: forget the cached state and restore the defaults.
        engine::GLStateCache::invalidateStateCache();
        director->setGLDefaultValues();
        std::printf("demo: GL context re-created\n");
        std::fflush(stdout);
    }
}

}  // extern "C"
