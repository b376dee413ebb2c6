#pragma once
// The client log's tests: the wall clock at kLogTime and the stand-in's IMEI answer; the game
// harness gives each test a fresh logger.

#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include "shell/Logger.h"
#include "support/game/GameHarness.h"

namespace zolt::test {

// 21 May 2013, 09:30:07 (local time is UTC in the game harness).
constexpr std::time_t kLogTime = 1369128607;

class LoggerHarness : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        setWallTime(kLogTime);
        platform().setAnswer("imei", kImei);
    }

    // A file of the writable directory; "<missing>" when it cannot be read.
    std::string readWritable(const std::string& name) const {
        std::ifstream in(writableDir() + name, std::ios::binary);
        if (!in) return "<missing>";
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    void writeWritable(const std::string& name, const std::string& bytes) const {
        std::ofstream(writableDir() + name, std::ios::binary) << bytes;
    }

    static constexpr const char* kImei = "35&=%+ 9";
    static constexpr const char* kFirstName = ".log.130521.093007.dat";
    static std::string header() { return std::string("ClientVersion : 16907732\nImei : ") + kImei + "\n"; }
    static std::string createdLine(std::time_t t = kLogTime) {
        return "[" + std::to_string(t) + "] LOG_INFO [Logger] Logfile Created 1.130516 \n";
    }
};

}  // namespace zolt::test
