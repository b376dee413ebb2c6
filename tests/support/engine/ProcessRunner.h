#pragma once
// Runs a program for an end-to-end test and collects its output (standard output and error).
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

namespace zolt::test {

struct ProcessResult {
    int exitCode = -1;
    std::string output;
};

inline std::string shellQuote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'') {
            out += "'\\''";
        } else {
            out += c;
        }
    }
    return out + "'";
}

// The command is run by /bin/sh with every argument quoted; `timeout` bounds it (KILL 10 s after
// the TERM, for a program that does not end on TERM).
inline ProcessResult runProcess(const std::vector<std::string>& argv, int timeoutSeconds = 60) {
    std::string cmd = "timeout -k 10 " + std::to_string(timeoutSeconds);
    for (const auto& a : argv) cmd += " " + shellQuote(a);
    cmd += " 2>&1";
    ProcessResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (p == nullptr) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    const int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

inline bool contains(const std::string& haystack, const std::string& needle) {
    return haystack.find(needle) != std::string::npos;
}

}  // namespace zolt::test
