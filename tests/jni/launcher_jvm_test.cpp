// libgame.so with the Java side in a real VM, as on the phone: the desktop launcher and the
// desktop host load it through the VM (JNI_OnLoad), the bridge's calls reach the Java stand-in,
// and the back key's question with Yes ends the game; a stop signal ends it cleanly. Checked JNI
// use gives no warnings.
#include <gtest/gtest.h>

#include <fstream>

#include "GameProcess.h"

using namespace zolt::test;

namespace {

// The Java side's answers for the test: a phone number, so the game stores no substitute.
std::string writeProperties(const GameDirs& dirs) {
    const std::string path = dirs.path("helper.properties");
    std::ofstream(path) << "phoneNumber=01012345678\nimei=355000000000001\n";
    return path;
}

void expectEndedThroughTheBridge(const ProcessResult& r, const GameDirs& dirs, const char* endLine) {
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(contains(r.output, endLine)) << r.output;
    EXPECT_FALSE(contains(r.output, "WARNING")) << r.output;
    EXPECT_FALSE(contains(r.output, "FATAL")) << r.output;
    // The phone number came from the Java side through the VM the load hook stored.
    EXPECT_FALSE(contains(dirs.readWritable("UserDefault.xml"), "tnumber"))
        << dirs.readWritable("UserDefault.xml");
}

TEST(GameInJvm, TheDesktopLauncherRunsTheGameUntilBackAndYes) {
    GameDirs dirs;
    std::vector<std::string> argv = dirs.env();
    for (const std::string& a :
         {std::string(ZOLT_JAVA_EXECUTABLE), std::string("-Xcheck:jni"),
          std::string("-Djava.library.path=") + ZOLT_GAME_LIBRARY_DIR,
          "-Ddovrakit.helper.properties=" + writeProperties(dirs), std::string("-cp"),
          std::string(ZOLT_JAVA_JAR), std::string("org.dovrakit.lib.DesktopLauncher"),
          std::string("--library"), std::string("game"), std::string("--frames"), std::string("300"),
          std::string("--back@5"), std::string("--tap"), std::string(kYesButton) + "@10"})
        argv.push_back(a);
    expectEndedThroughTheBridge(runProcess(argv, 90), dirs, "DesktopLauncher: 11 frames, engine ended");
}

TEST(GameInJvm, TheDesktopHostRunsTheJavaSideInAVm) {
    GameDirs dirs;
    std::vector<std::string> argv = dirs.env();
    argv.push_back("DOVRAKIT_HELPER_PROPERTIES=" + writeProperties(dirs));
    for (const std::string& a :
         {std::string(ZOLT_HOST_PROGRAM), std::string("--java-option"), std::string("-Xcheck:jni"),
          std::string("--headless"), std::string("--library"), std::string(ZOLT_GAME_LIBRARY),
          std::string("--frames"), std::string("300"), std::string("--back@5"), std::string("--tap"),
          std::string(kYesButton) + "@10"})
        argv.push_back(a);
    const ProcessResult r = runProcess(argv, 90);
    EXPECT_TRUE(contains(r.output, "the Java side runs in a VM")) << r.output;
    expectEndedThroughTheBridge(r, dirs, "zolt_host: 11 frames, the game ended");

    // Without the Java side no phone number comes, and the game stores its substitute.
    GameDirs alone;
    std::vector<std::string> noJava = alone.env();
    for (const char* a :
         {ZOLT_HOST_PROGRAM, "--no-java", "--headless", "--library", ZOLT_GAME_LIBRARY, "--frames", "3"})
        noJava.push_back(a);
    const ProcessResult control = runProcess(noJava, 90);
    ASSERT_EQ(control.exitCode, 0) << control.output;
    EXPECT_TRUE(contains(alone.readWritable("UserDefault.xml"), "tnumber")) << control.output;
}

// A stop signal in the middle of a run ends the loop and shuts the engine down on the main
// thread: the VM leaves the signal alone instead of running the process's exit under the frames.
TEST(GameInJvm, TheDesktopHostEndsCleanlyOnTerm) {
    GameDirs dirs;
    std::vector<std::string> argv = dirs.env();
    argv.push_back("DOVRAKIT_HELPER_PROPERTIES=" + writeProperties(dirs));
    for (const char* a : {"timeout", "--preserve-status", "-s", "TERM", "4", ZOLT_HOST_PROGRAM, "--headless",
                          "--paced", "--library", ZOLT_GAME_LIBRARY, "--frames", "0"})
        argv.push_back(a);
    const ProcessResult r = runProcess(argv, 90);
    EXPECT_EQ(r.exitCode, 128 + 15) << r.output;
    EXPECT_TRUE(contains(r.output, "zolt_host: stopped by signal 15")) << r.output;
    EXPECT_TRUE(contains(r.output, " frames\n")) << r.output;
    EXPECT_FALSE(contains(r.output, "fatal error")) << r.output;
    EXPECT_FALSE(contains(r.output, "corrupted")) << r.output;
}

}  // namespace
