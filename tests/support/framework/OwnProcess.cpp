/*
 * Starts the running binary again with a filter for the current test and turns the child's end
 * into a pass or a failure here. A marker in the environment tells the child apart, so the same
 * call returns false there and the test body runs. The parent polls for the child's exit up to a
 * fixed limit.
 */
#include "support/framework/OwnProcess.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace framework {

namespace {

constexpr char kChildVariable[] = "ZOLT_FRAMEWORK_TEST_CHILD";
constexpr auto kChildLimit = std::chrono::seconds(300);

}  // namespace

bool InOwnProcess() {
    const ::testing::UnitTest* unit = ::testing::UnitTest::GetInstance();
    const ::testing::TestInfo* info = unit->current_test_info();
    // No current test, the marker of a child, or a single selected test each mean running in
    // place; the marker also keeps a child from starting another.
    if (info == nullptr || std::getenv(kChildVariable) != nullptr || unit->test_to_run_count() <= 1)
        return false;

    const std::string filter = std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
    std::vector<std::string> args = {"/proc/self/exe", filter, "--gtest_brief=1"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = {std::string(kChildVariable) + "=1"};
    for (char** e = environ; *e != nullptr; ++e)
        if (std::string(*e).rfind("GTEST_OUTPUT=", 0) != 0)
            env.emplace_back(*e);  // the report is the parent's
    std::vector<char*> envp;
    // Pointers are collected only once env is complete, because a growing vector moves its strings
    // and would leave them dangling.
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t child = -1;
    if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv.data(), envp.data()) != 0) {
        ADD_FAILURE() << "cannot start the test's own process";
        return true;
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + kChildLimit;
    pid_t done = 0;
    // With WNOHANG, 0 means still running, so done is 0 after the loop only when the limit has
    // passed.
    while ((done = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (done == 0) {
        kill(child, SIGKILL);
        // The killed child still has to be reaped, or it would stay behind as a zombie.
        waitpid(child, &status, 0);
        ADD_FAILURE() << "the test's own process ran longer than " << kChildLimit.count() << " s";
    } else if (done < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        // This is the raw wait status, not the exit code: an exit code of 1 shows as 256.
        ADD_FAILURE() << "the test failed in its own process (status " << status << "); its output is above";
    }
    return true;
}

}  // namespace framework
