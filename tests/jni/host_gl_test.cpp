// The desktop host running libgame.so headless on EGL: the loading screen, the back key's exit
// question and Yes end the game.
#include <gtest/gtest.h>

#include <filesystem>

#include "GameProcess.h"

using namespace zolt::test;

namespace {

TEST(GameHost, BackAndYesEndTheGame) {
    GameDirs dirs;
    std::vector<std::string> argv = dirs.env();
    const std::string shot = dirs.path("question.png");
    for (const std::string& a :
         {std::string(ZOLT_HOST_PROGRAM), std::string("--no-java"), std::string("--headless"),
          std::string("--library"), std::string(ZOLT_GAME_LIBRARY), std::string("--frames"),
          std::string("300"), std::string("--back@5"), std::string("--back@6"), std::string("--screenshot"),
          shot + "@8", std::string("--tap"), std::string(kYesButton) + "@10"})
        argv.push_back(a);
    const ProcessResult r = runProcess(argv, 90);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(contains(r.output, "zolt_host: 11 frames, the game ended")) << r.output;
    EXPECT_TRUE(std::filesystem::exists(shot)) << r.output;
}

// No answer ends nothing: the host stops after its frames.
TEST(GameHost, BackAloneLeavesTheGameRunning) {
    GameDirs dirs;
    std::vector<std::string> argv = dirs.env();
    for (const char* a : {ZOLT_HOST_PROGRAM, "--no-java", "--headless", "--library", ZOLT_GAME_LIBRARY,
                          "--frames", "20", "--back@5"})
        argv.push_back(a);
    const ProcessResult r = runProcess(argv, 90);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(contains(r.output, "zolt_host: 20 frames\n")) << r.output;
}

}  // namespace
