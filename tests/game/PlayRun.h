#pragma once
// One end-to-end run of the game: the dev game server as a program of its own on free loopback
// ports, the Java side's answers for a player new to it, and zolt_host with libgame.so pointed at
// the server, bounded in time. After the run: the host's exit status and output, the server's
// request record, and the checks every run shares (the record's order and acceptance, the score
// against the independent model, the failure lines, the screenshots).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/ImageDecoder.h"
#include "support/engine/ProcessRunner.h"
#include "support/game/ScoreModel.h"

extern char** environ;

namespace zolt::test::e2e {

// Game-port commands the checks name.
constexpr int kConnect = 0;
constexpr int kGameFinished = 1;
constexpr int kGameStart = 3;
constexpr int kSignUp = 36;
constexpr int kPride = 38;
constexpr int kResend = 0xFFFF;

// What the engine and the game print to standard error when a run has gone wrong.
inline const std::vector<std::string>& failureLines() {
    static const std::vector<std::string> lines = {"Get data from file(", "Assert error",
                                                   "Sprite: texture rectangle"};
    return lines;
}

inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// A field of a flat JSON object line ("key":number or "key":"text"); the first one of that name.
inline std::optional<std::string> jsonField(const std::string& line, const std::string& key) {
    const std::string tag = "\"" + key + "\":";
    const size_t at = line.find(tag);
    if (at == std::string::npos) return std::nullopt;
    size_t i = at + tag.size();
    if (i < line.size() && line[i] == '"') {
        std::string out;
        for (++i; i < line.size() && line[i] != '"'; ++i) {
            if (line[i] == '\\' && i + 1 < line.size()) ++i;
            out += line[i];
        }
        return out;
    }
    const size_t end = line.find_first_of(",}", i);
    return line.substr(i, end == std::string::npos ? std::string::npos : end - i);
}

inline int64_t jsonInt(const std::string& line, const std::string& key, int64_t otherwise = -1) {
    const std::optional<std::string> v = jsonField(line, key);
    if (!v || v->empty()) return otherwise;
    char* end = nullptr;
    const long long n = std::strtoll(v->c_str(), &end, 10);
    return end && *end == '\0' ? n : otherwise;
}

// One line of the server's request record: a game-port request (command >= 0) or an HTTP post.
struct Request {
    int command = -1;
    int64_t uid = 0;
    int64_t sequence = -1;
    std::string result;
    std::string http;
    std::string line;
};

inline std::vector<Request> parseRecord(const std::string& text) {
    std::vector<Request> out;
    for (const std::string& line : splitLines(text)) {
        Request r;
        r.line = line;
        r.command = static_cast<int>(jsonInt(line, "command"));
        r.uid = jsonInt(line, "uid", 0);
        r.sequence = jsonInt(line, "sequence");
        r.result = jsonField(line, "result").value_or("");
        r.http = jsonField(line, "http").value_or("");
        out.push_back(r);
    }
    return out;
}

// The server's answers for a request it refused rather than handled.
inline bool refused(const Request& r) {
    static const std::vector<std::string> refusals = {
        "bad token",       "stale sequence",  "no reply to send again",
        "bad packet type", "unknown command", "bad body"};
    return std::find(refusals.begin(), refusals.end(), r.result) != refusals.end() ||
           r.result.rfind("refused", 0) == 0;
}

// The dev server as a child process: its first line names the ports and the CA file.
class DevServerProcess {
public:
    ~DevServerProcess() { Stop(); }

    ::testing::AssertionResult Start(const std::string& dir, const std::vector<std::string>& extra) {
        dir_ = dir;
        std::filesystem::create_directories(dir);
        log_ = dir + "/devserver.log";
        std::vector<std::string> args = {ZOLT_DEVSERVER_PROGRAM, "--port", "0",        "--http-port", "0",
                                         "--work-dir",           dir,      "--record", recordPath()};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const int err = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (err != 0) {
            pid_ = -1;
            return ::testing::AssertionFailure() << "cannot start " << ZOLT_DEVSERVER_PROGRAM;
        }
        // The first line within 10 s, or the server's exit.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            const std::string text = readText(log_);
            const size_t eol = text.find('\n');
            if (eol != std::string::npos && text.rfind("game_port=", 0) == 0) {
                const std::string line = text.substr(0, eol);
                httpPort_ = std::atoi(line.substr(line.find("http_port=") + 10).c_str());
                caFile_ = line.substr(line.find("ca_file=") + 8);
                if (!caFile_.empty() && caFile_[0] != '/') caFile_ = dir + "/" + caFile_;
                if (httpPort_ > 0) return ::testing::AssertionSuccess();
                return ::testing::AssertionFailure() << "no http port in: " << line;
            }
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return ::testing::AssertionFailure() << "the dev server ended:\n" << text;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return ::testing::AssertionFailure() << "the dev server reported no ports:\n" << readText(log_);
    }

    // Stops the server by its pid: TERM, then KILL after 5 s.
    void Stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() >= deadline) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        pid_ = -1;
    }

    std::string endpoint() const { return "https://127.0.0.1:" + std::to_string(httpPort_); }
    const std::string& caFile() const { return caFile_; }
    std::string recordPath() const { return dir_ + "/record.jsonl"; }
    std::string log() const { return readText(log_); }
    std::string recordText() const { return readText(recordPath()); }
    std::vector<Request> record() const { return parseRecord(recordText()); }

private:
    pid_t pid_ = -1;
    std::string dir_, log_, caFile_;
    int httpPort_ = 0;
};

// The seeded players' and friends' phone numbers (digit runs starting "01" of 10 or 11 digits), so
// a new account finds them through the contacts sync.
inline std::vector<std::string> seededNumbers() {
    std::vector<std::string> out;
    std::istringstream in(readText(std::string(ZOLT_SOURCE_DIR) + "/tools/devserver/seed/seed.txt"));
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        for (std::string w; words >> w;) {
            const bool digits = std::all_of(w.begin(), w.end(), [](char c) { return c >= '0' && c <= '9'; });
            if (digits && (w.size() == 10 || w.size() == 11) && w.rfind("01", 0) == 0) out.push_back(w);
        }
    }
    return out;
}

struct HostResult {
    int exitCode = -1;
    std::string out;  // standard output
    std::string err;  // standard error
};

// A run folder: the server's folder, the game's writable folder, the answers file, the host's
// output folder. The folder stays after a failed test for a look at the screenshots.
class PlayRun {
public:
    // `state`: the server state file and the writable folder of an earlier run, kept.
    explicit PlayRun(const std::string& name, const std::string& keptFrom = std::string()) {
        const std::string base = std::string(ZOLT_BINARY_DIR) + "/e2e";
        std::filesystem::create_directories(base);
        root_ = base + "/" + name;
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
        std::filesystem::create_directories(output());
        std::filesystem::create_directories(writable());
        if (!keptFrom.empty()) {
            std::filesystem::copy(
                keptFrom + "/data", writable(),
                std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
            std::filesystem::create_directories(root_ + "/devserver");
            std::filesystem::copy_file(keptFrom + "/state.db", statePath());
            channelId_ = readText(keptFrom + "/channel_id");
        } else {
            static int runs = 0;
            channelId_ = "zolt_uc_e2e_" + std::to_string(getpid()) + "_" + std::to_string(++runs);
        }
        std::ofstream(root_ + "/channel_id") << channelId_;
        writeAnswers();
    }

    const std::string& root() const { return root_; }
    std::string writable() const { return root_ + "/data"; }
    std::string output() const { return root_ + "/out"; }
    std::string statePath() const { return root_ + "/state.db"; }
    const std::string& channelId() const { return channelId_; }
    const std::string& phoneNumber() const { return phone_; }
    DevServerProcess& server() { return server_; }

    // The server, kept state in `statePath()`.
    ::testing::AssertionResult StartServer(std::vector<std::string> extra = {}) {
        extra.insert(extra.end(), {"--state", statePath()});
        return server_.Start(root_ + "/devserver", extra);
    }

    // The host with the game library and the Java side, pointed at the server; its standard
    // error goes to a file of its own.
    HostResult RunHost(const std::vector<std::string>& hostArgs, int timeoutSeconds) {
        const std::string e = server_.endpoint();
        const std::string errPath = root_ + "/host.err";
        std::vector<std::string> argv = {"env",
                                         "ZOLT_SERVER_STARTUP=" + e,
                                         "ZOLT_SERVER_LOG=" + e,
                                         "ZOLT_SERVER_PAYMENT=" + e,
                                         "ZOLT_SERVER_DOWNLOAD=" + e,
                                         "ZOLT_SERVER_CA_FILE=" + server_.caFile(),
                                         "ZOLT_WRITABLE_DIR=" + writable(),
                                         "ZOLT_RESOURCE_ROOT=" + std::string(ZOLT_RESOURCE_DIR),
                                         "DOVRAKIT_HELPER_PROPERTIES=" + answersPath(),
                                         "sh",
                                         "-c",
                                         "f=$1; shift; exec \"$@\" 2>\"$f\"",
                                         "sh",
                                         errPath,
                                         ZOLT_HOST_PROGRAM,
                                         "--library",
                                         ZOLT_GAME_LIBRARY,
                                         "--headless"};
        argv.insert(argv.end(), hostArgs.begin(), hostArgs.end());
        const ProcessResult r = runProcess(argv, timeoutSeconds);
        HostResult out;
        out.exitCode = r.exitCode;
        out.out = r.output;
        out.err = readText(errPath);
        std::ofstream(root_ + "/host.out") << out.out;
        return out;
    }

    // Keeps the server state and the writable folder for a later run of the same player.
    void KeepFor(const std::string& dir) const {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        std::filesystem::create_directories(dir);
        std::filesystem::copy(writable(), dir + "/data", std::filesystem::copy_options::recursive);
        std::filesystem::copy_file(statePath(), dir + "/state.db");
        std::ofstream(dir + "/channel_id") << channelId_;
    }

    // The password the game keeps in its protected store (a file on the desktop).
    std::string storedPassword() const { return readText(writable() + "/.credential"); }

private:
    std::string answersPath() const { return root_ + "/answers.properties"; }
    void writeAnswers() {
        const int n = static_cast<int>(getpid() % 100000000);
        char digits[16];
        std::snprintf(digits, sizeof digits, "%08d", n);
        phone_ = std::string("010") + digits;
        std::string contacts;
        int i = 0;
        for (const std::string& number : seededNumbers())
            contacts +=
                (contacts.empty() ? "" : "|") + std::string("Friend") + std::to_string(++i) + "::" + number;
        std::ofstream(answersPath()) << "deviceInfo=model=desktop&os=linux\n"
                                     << "imei=35" << digits << "00001\n"
                                     << "phoneNumber=" << phone_ << "\n"
                                     << "contacts=" << contacts << "\n"
                                     << "login.userId=" << channelId_ << "\n"
                                     << "login.password=uc-e2e-pass\n"
                                     << "login.ok=true\n"
                                     << "purchase.orderId=auto\n"
                                     << "purchase.ok=true\n";
    }

    std::string root_, channelId_, phone_;
    DevServerProcess server_;
};

inline std::string describe(const std::vector<Request>& record) {
    std::string out = "server record:\n";
    for (const Request& r : record) out += "  " + r.line + "\n";
    return out;
}

inline int firstIndex(const std::vector<Request>& record, int command, size_t from = 0) {
    for (size_t i = from; i < record.size(); ++i)
        if (record[i].command == command) return static_cast<int>(i);
    return -1;
}

inline int lastIndex(const std::vector<Request>& record, int command) {
    for (size_t i = record.size(); i-- > 0;)
        if (record[i].command == command) return static_cast<int>(i);
    return -1;
}

struct OrderExpectation {
    bool signUp = true;  // a fresh player signs up before the connect
    bool game = true;    // a game started and finished
    bool pride = false;  // friends were overtaken: the pride message after the game
};

// Sign-up (or none) before the connect, the connect before the lobby's requests, game start,
// game finished, then the pride message when expected; every request handled, its token and
// sequence accepted; within a session the sequences rise.
inline void expectRecordOrder(const std::vector<Request>& record, const OrderExpectation& want) {
    SCOPED_TRACE(describe(record));
    const int connect = firstIndex(record, kConnect);
    ASSERT_GE(connect, 0) << "no connect";
    const int signUp = firstIndex(record, kSignUp);
    if (want.signUp) {
        EXPECT_GE(signUp, 0) << "no sign-up";
        EXPECT_LT(signUp, connect) << "sign-up after the connect";
    } else {
        EXPECT_EQ(signUp, -1) << "a sign-up";
    }
    for (size_t i = 0; i < static_cast<size_t>(connect); ++i) {
        const int c = record[i].command;
        EXPECT_TRUE(c < 0 || c == kSignUp) << "before the connect: " << record[i].line;
    }
    if (want.game) {
        const int start = firstIndex(record, kGameStart, connect);
        const int finished = firstIndex(record, kGameFinished, std::max(start, 0));
        EXPECT_GT(start, connect) << "no game start after the connect";
        EXPECT_GT(finished, start) << "no game finished after the game start";
        const int pride = firstIndex(record, kPride, std::max(finished, 0));
        if (want.pride)
            EXPECT_GT(pride, finished) << "no pride message after the game";
        else
            EXPECT_EQ(firstIndex(record, kPride), -1) << "a pride message without friends overtaken";
    }
    std::vector<std::pair<int64_t, int64_t>> last;  // uid -> last sequence since its connect
    for (const Request& r : record) {
        EXPECT_FALSE(refused(r)) << "refused: " << r.line;
        if (r.command == kConnect || r.command == kSignUp) {
            last.clear();
            continue;
        }
        if (r.command < 0 || r.command == kResend) continue;
        auto it = std::find_if(last.begin(), last.end(), [&](const auto& p) { return p.first == r.uid; });
        if (it == last.end()) {
            last.emplace_back(r.uid, r.sequence);
            continue;
        }
        EXPECT_GT(r.sequence, it->second) << "sequence not rising: " << r.line;
        it->second = r.sequence;
    }
}

// The server's record of a game finished: its score ("score N").
inline int64_t finishedScore(const Request& r) {
    return r.result.rfind("score ", 0) == 0 ? std::atoll(r.result.c_str() + 6) : -1;
}

// One game of the game record: its header, pops and end.
struct RecordedGame {
    std::string header;
    std::vector<std::string> events;  // pop and panda lines
    std::string end;
};

inline std::vector<RecordedGame> parseGameRecord(const std::string& text) {
    std::vector<RecordedGame> games;
    for (const std::string& line : splitLines(text)) {
        if (line.rfind("{\"header\"", 0) == 0) {
            games.push_back(RecordedGame{line, {}, {}});
        } else if (!games.empty() && line.rfind("{\"end\"", 0) == 0) {
            games.back().end = line;
        } else if (!games.empty()) {
            games.back().events.push_back(line);
        }
    }
    return games;
}

// The independent model fed from a recorded game: its raw score after every pop, and the end's
// score (raw plus the level bonus). Returns the model's result.
inline int64_t expectGameScoresAsTheModel(const RecordedGame& game) {
    SCOPED_TRACE(game.header);
    ScoreModel model(static_cast<uint32_t>(jsonInt(game.header, "option", 0)),
                     static_cast<int>(jsonInt(game.header, "level", 0)),
                     static_cast<int>(jsonInt(game.header, "misses", 0)));
    for (size_t i = 0; i < game.events.size(); ++i) {
        const std::string& e = game.events[i];
        if (e.rfind("{\"panda\"", 0) == 0)
            model.Panda();
        else
            model.Pop(static_cast<int>(jsonInt(e, "time")), static_cast<int>(jsonInt(e, "state")),
                      static_cast<int>(jsonInt(e, "type")), static_cast<int>(jsonInt(e, "value")));
        EXPECT_EQ(model.raw(), jsonInt(e, "raw")) << "event " << i << ": " << e << "\n" << model.describe();
        if (model.raw() != jsonInt(e, "raw")) break;
    }
    EXPECT_FALSE(game.end.empty()) << "the game has no end line";
    EXPECT_EQ(model.result(), jsonInt(game.end, "score")) << game.end;
    return model.result();
}

// A value of summary.txt: the line "KEY: VALUE" (or "KEY=VALUE").
inline std::optional<std::string> summaryValue(const std::string& summary, const std::string& key) {
    for (const std::string& line : splitLines(summary)) {
        if (line.rfind(key, 0) != 0 || line.size() <= key.size()) continue;
        const char sep = line[key.size()];
        if (sep != ':' && sep != '=') continue;
        size_t i = key.size() + 1;
        while (i < line.size() && line[i] == ' ') ++i;
        return line.substr(i);
    }
    return std::nullopt;
}

// The engine's and the game's failure lines.
inline void expectNoFailureLines(const HostResult& r) {
    for (const std::string& line : failureLines())
        EXPECT_FALSE(contains(r.err, line)) << "\"" << line << "\" on standard error:\n" << r.err;
}

// True when every pixel of the image has one colour.
inline bool flatColour(const engine::DecodedImage& img) {
    const size_t n = img.pixels.size() / 4;
    for (size_t i = 1; i < n; ++i)
        for (size_t c = 0; c < 3; ++c)
            if (img.pixels[i * 4 + c] != img.pixels[c]) return false;
    return true;
}

// Every PNG in `dir` decodes and is not one flat colour; returns the file names.
inline std::vector<std::string> expectScreenshots(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().extension() == ".png") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string bytes = readText(dir + "/" + name);
        engine::DecodedImage img;
        std::string error;
        EXPECT_TRUE(engine::decodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                        engine::ImageFormat::Png, img, error))
            << name << ": " << error;
        EXPECT_FALSE(img.pixels.empty() || flatColour(img)) << name << " is one flat colour";
    }
    return names;
}

// Nothing the server writes names a password, a phone number or a token.
inline void expectNoSecrets(const std::string& text, const std::vector<std::string>& secrets) {
    for (const std::string& s : secrets) {
        if (!s.empty()) {
            EXPECT_FALSE(contains(text, s)) << "\"" << s << "\" in:\n" << text;
        }
    }
}

}  // namespace zolt::test::e2e
