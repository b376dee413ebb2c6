// libgame.so's exports, found with dlopen as the Java VM and the desktop host find them.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <jni.h>

#include "engine/host/HostInterface.h"

namespace {

TEST(GameLibrary, ExportsTheJniEntriesTheNativesAndTheHostInterface) {
    void* lib = dlopen(ZOLT_GAME_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    for (const char* name : {
             "JNI_OnLoad",
             "Java_org_dovrakit_lib_DovrakitRenderer_nativeInit",
             "Java_org_dovrakit_lib_DovrakitRenderer_nativeRender",
             "Java_org_dovrakit_lib_DovrakitRenderer_nativeStepFrame",
             "Java_org_dovrakit_lib_DovrakitRenderer_nativeTouchesBegin",
             "Java_org_dovrakit_lib_DovrakitRenderer_nativeTouchesMove",
             "Java_org_dovrakit_lib_DovrakitRenderer_nativeTouchesEnd",
             "Java_org_dovrakit_lib_DovrakitRenderer_nativeTouchesCancel",
             "Java_org_dovrakit_lib_DovrakitRenderer_nativeKeyDown",
             "Java_org_dovrakit_lib_DovrakitRenderer_nativeOnPause",
             "Java_org_dovrakit_lib_DovrakitRenderer_nativeOnResume",
             "Java_org_dovrakit_lib_DovrakitRenderer_nativeInsertText",
             "Java_org_dovrakit_lib_DovrakitRenderer_nativeDeleteBackward",
             "Java_org_dovrakit_lib_DovrakitHelper_nativeReturnPurchaseResult",
             "Java_org_dovrakit_lib_DovrakitHelper_nativeReturnLoginResult",
             "zoltHostInterface",
         }) {
        EXPECT_NE(dlsym(lib, name), nullptr) << name;
    }
    auto getInterface = reinterpret_cast<ZoltHostInterfaceFunction>(dlsym(lib, "zoltHostInterface"));
    ASSERT_NE(getInterface, nullptr);
    ASSERT_NE(getInterface(), nullptr);
    EXPECT_EQ(getInterface()->version, ZOLT_HOST_INTERFACE_VERSION);
    // Without a VM the load hook only answers its version.
    auto onLoad = reinterpret_cast<jint (*)(JavaVM*, void*)>(dlsym(lib, "JNI_OnLoad"));
    ASSERT_NE(onLoad, nullptr);
    EXPECT_EQ(onLoad(nullptr, nullptr), 0x00010004);
    // The library stays loaded: its static objects may be used at exit.
}

}  // namespace
