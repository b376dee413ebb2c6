// The natives of org.dovrakit.lib.DovrakitHelper: the payment channel's purchase and login
// results, called on a Java thread. They only convert the arguments and queue the result for the
// main thread; nothing here is logged (the login result carries the channel's token).
#include <jni.h>
#include <org_dovrakit_lib_DovrakitHelper.h>

#include "engine/jni/JniHelper.h"
#include "shell/Platform.h"

extern "C" {

JNIEXPORT void JNICALL Java_org_dovrakit_lib_DovrakitHelper_nativeReturnPurchaseResult(JNIEnv* env, jclass,
                                                                                       jlong value,
                                                                                       jstring orderId,
                                                                                       jboolean ok) {
    Platform::PaygateRechargeResult result;
    result.value = static_cast<long long>(value);
    result.order_id = engine::JniHelper::jstring2string(env, orderId);
    result.ok = ok != JNI_FALSE;
    Platform::PushPendingResult(new Platform::PendingResult(std::move(result)));
}

JNIEXPORT void JNICALL Java_org_dovrakit_lib_DovrakitHelper_nativeReturnLoginResult(JNIEnv* env, jclass,
                                                                                    jstring userId,
                                                                                    jstring password,
                                                                                    jboolean ok) {
    Platform::PaygateLoginResult result;
    result.user_id = engine::JniHelper::jstring2string(env, userId);
    result.password = engine::JniHelper::jstring2string(env, password);
    result.ok = ok != JNI_FALSE;
    Platform::PushPendingResult(new Platform::PendingResult(std::move(result)));
}

}  // extern "C"
