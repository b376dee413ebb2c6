// JNI support without a Java VM: the "method missing" path every bridge call takes on a host
// that has no VM.
#include <gtest/gtest.h>

#include "engine/jni/JniHelper.h"

using engine::JniHelper;
using engine::JniMethodInfo;

TEST(JniWithoutVm, EveryLookupFailsAndStringsAreEmpty) {
    JniHelper::setJavaVM(nullptr);
    EXPECT_EQ(JniHelper::getJavaVM(), nullptr);
    EXPECT_EQ(JniHelper::getEnv(), nullptr);
    JniMethodInfo info;
    EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, "org/dovrakit/lib/DovrakitHelper", "getImei",
                                                "()Ljava/lang/String;"));
    EXPECT_EQ(info.env, nullptr);
    EXPECT_EQ(info.classID, nullptr);
    EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, nullptr, nullptr, nullptr));
    EXPECT_EQ(JniHelper::jstring2string(nullptr), "");
    EXPECT_EQ(JniHelper::newStringUTF(nullptr, "x"), nullptr);
}
