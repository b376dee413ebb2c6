// The demo library's JNI entry points, the same two every game library of this engine has.
#include <jni.h>
#include <org_dovrakit_lib_DovrakitRenderer.h>

#include <cstdio>
#include <string>

#include "DemoApplication.h"
#include "engine/base/Director.h"
#include "engine/host/HostBridge.h"
#include "engine/host/HostDriver.h"
#include "engine/host/HostInterface.h"
#include "engine/jni/JniHelper.h"
#include "engine/render/DrawPrimitives.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/GLView.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/TextureCache.h"

namespace {

// The demo's driver, for the host's automation hook. "" taps the middle of the frame on the
// second call and passes once the button took it; "fail" fails at once; "wait" never ends.
struct DemoDriver {
    std::string mode;
    int calls = 0;
};
DemoDriver g_driver;

engine::hostdriver::Status driveDemo(std::string& message) {
    using engine::hostdriver::Status;
    ++g_driver.calls;
    if (g_driver.mode == "fail") {
        message = "told to fail";
        return Status::Failed;
    }
    if (g_driver.mode == "wait") return Status::Running;
    if (demo::buttonTaps() > 0) {
        message = "the button took the tap";
        return Status::Passed;
    }
    if (g_driver.calls == 2) {
        const engine::Size frame = engine::GLView::sharedOpenGLView()->getFrameSize();
        engine::hostbridge::touch(ZOLT_TOUCH_BEGAN, 0, frame.width / 2, frame.height / 2);
        engine::hostbridge::touch(ZOLT_TOUCH_ENDED, 0, frame.width / 2, frame.height / 2);
    }
    if (g_driver.calls > 30) {
        message = "the button took no tap in 30 frames";
        return Status::Failed;
    }
    return Status::Running;
}

const bool g_registered = [] {
    engine::hostdriver::registerDriver(
        {[](const std::string& argument, const std::string&, std::string& error) {
             if (argument != "" && argument != "fail" && argument != "wait") {
                 error = "unknown argument \"" + argument + "\"";
                 return false;
             }
             g_driver.mode = argument;
             return true;
         },
         driveDemo});
    return true;
}();

}  // namespace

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
