// A library of an older host interface: version 1, which this host refuses before it calls
// anything in the table.
#include <jni.h>

#include "engine/host/HostInterface.h"

namespace {
ZoltHostInterface g_table = {};
}  // namespace

extern "C" {

__attribute__((visibility("default"))) const ZoltHostInterface* zoltHostInterface(void) {
    g_table.version = 1;
    return &g_table;
}

JNIEXPORT void JNICALL Java_org_dovrakit_lib_DovrakitRenderer_nativeInit(JNIEnv*, jobject, jint, jint) {}

}  // extern "C"
