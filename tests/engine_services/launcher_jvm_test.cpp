// The Java desktop launcher end to end: a real JVM loads the demo library with
// System.loadLibrary (running its JNI_OnLoad), calls nativeInit and steps frames.
#include <gtest/gtest.h>

#include "support/engine/ProcessRunner.h"

using namespace zolt::test;

namespace {

// Starts the Java desktop launcher as a separate process and judges it by its exit code and
// printed text. The fixed part of the command line, from the JVM flags to the demo library, comes
// first and the options of the test follow, so each test names only what it varies. The
// -Xcheck:jni flag makes the JVM check the library's JNI calls while it runs.
std::vector<std::string> launcher(std::vector<std::string> args) {
    std::vector<std::string> argv = {ZOLT_JAVA_EXECUTABLE,
                                     "-Xcheck:jni",
                                     std::string("-Djava.library.path=") + ZOLT_DEMO_LIBRARY_DIR,
                                     "-cp",
                                     ZOLT_JAVA_JAR,
                                     "org.dovrakit.lib.DesktopLauncher",
                                     "--library",
                                     "zolt_demo"};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

TEST(DesktopLauncher, LoadsTheLibraryThroughTheJvmAndRunsFrames) {
    const auto r = runProcess(launcher({"--frames", "5", "--size", "480x800"}));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const size_t loaded = r.output.find("demo: library loaded");
    const size_t launched = r.output.find("demo: launched");
    ASSERT_NE(loaded, std::string::npos) << r.output;
    ASSERT_NE(launched, std::string::npos) << r.output;
    EXPECT_LT(loaded, launched);  // JNI_OnLoad before nativeInit
    EXPECT_TRUE(contains(r.output, "DesktopLauncher: 5 frames")) << r.output;
    // The JVM's JNI checks print warnings without changing the exit code, so the output has to be
    // searched for them.
    EXPECT_FALSE(contains(r.output, "WARNING")) << r.output;
}

TEST(DesktopLauncher, TouchesAndKeysReachTheGameThroughTheRendererNatives) {
    // The back key at 4 ends the engine long before the 100 frames asked for, which is why the
    // launcher reports 5.
    const auto r = runProcess(launcher({"--frames", "100", "--tap", "320,480@2", "--back@4"}));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(contains(r.output, "demo: button tapped")) << r.output;
    EXPECT_TRUE(contains(r.output, "demo: back key: ending")) << r.output;
    EXPECT_TRUE(contains(r.output, "demo: application destroyed")) << r.output;
    EXPECT_TRUE(contains(r.output, "DesktopLauncher: 5 frames, engine ended")) << r.output;
}

TEST(DesktopLauncher, RefusesBadOptions) {
    // A count that is not a number, a size without a height and an unknown option must each end
    // with code 2, apart from the 0 of a normal run.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--frames", "x"}, {"--size", "10"}, {"--bogus"}}) {
        const auto r = runProcess(launcher(args));
        EXPECT_EQ(r.exitCode, 2) << r.output;
    }
}

}  // namespace
