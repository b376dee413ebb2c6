/*
 * Lets four threads log to one file while the flusher's own thread writes it, then parses the file
 * to see that no line was lost, torn or put out of order. The writers finish first, and the file
 * is read again and again until it holds 1200 lines or the deadline passes. Only then is the
 * flusher stopped and the logs deleted.
 */
#include "foundation/TraceLog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Lines(const fs::path& p)
{
    std::ifstream in(p);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(TraceLogThreads, LinesFromManyThreadsReachTheFileWholeAndInOrder)
{
    char tmpl[] = "/tmp/zolt_tracelog_mt_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path root = tmpl;
    const std::string dir = (root / "log").string();
    CLogManager* m = CLogManager::Get();
    ASSERT_TRUE(m->CreateTraceLog(105, "network_debug", dir.c_str()));
    // With no override target, Start also sets the flusher's thread going, and Quit stops it
    // again.
    ASSERT_TRUE(m->Start(nullptr));

    const int kThreads = 4, kLines = 300;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([t] {
            for (int i = 0; i < kLines; ++i)
                LOG(105) << "thread " << t << " line " << i << Done;
        });
    for (auto& w : writers)
        w.join();

    // The flusher writes about once a second; wait, bounded, for every line.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::vector<std::string> lines;
    while (std::chrono::steady_clock::now() < deadline) {
        lines = Lines(fs::path(dir) / "network_debug");
        if (lines.size() >= static_cast<std::size_t>(kThreads * kLines))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    m->Quit();
    EXPECT_FALSE(CLogFlusher::Get()->IsRunning());
    m->Cleanup();

    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kLines));
    std::vector<int> next(kThreads, 0);
    for (const std::string& line : lines) {
        // The prefix is 16 characters, such as "[260704 093005]" and a tab at index 15. Shorter
        // lines fail here, before substr(16) could throw.
        ASSERT_EQ(line.size() > 16 ? line[15] : ' ', '\t') << line;
        std::istringstream in(line.substr(16));
        std::string word1, word2;
        int t = -1, i = -1;
        in >> word1 >> t >> word2 >> i;
        // Has to come before next[t], which t indexes.
        ASSERT_TRUE(t >= 0 && t < kThreads) << line;
        // Order is promised within one thread only: lines of different threads may mix, but each
        // thread's numbers must run 0, 1, 2 and so on.
        EXPECT_EQ(i, next[t]++) << line;
    }
    fs::remove_all(root);
}

}  // namespace
