// The demo library's JNI entry points, the same two every game library of this engine has.
#include <jni.h>
#include <org_dovrakit_lib_DovrakitRenderer.h>

#include <cstdio>

#include "DemoApplication.h"
#include "engine/base/Director.h"
#include "engine/jni/JniHelper.h"
#include "engine/render/DrawPrimitives.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/GLView.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/TextureCache.h"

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
        // The GL surface was made again: rebuild the engine's GL state like a game does.
        engine::DrawPrimitives::init();
        engine::GLStateCache::invalidateStateCache();
        engine::ShaderCache::getInstance().reloadDefaultShaders();
        engine::TextureCache::getInstance()->reloadAllTextures();
        director->setGLDefaultValues();
        std::printf("demo: GL context re-created\n");
        std::fflush(stdout);
    }
}

}  // extern "C"
