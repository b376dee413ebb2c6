#pragma once
// The dev game server: the game port (TCP on 127.0.0.1, one connection per request, the 53-byte
// header and its protobuf body) and the HTTPS endpoints of start-up and logging ("/zolt/init",
// "/zolt/log", "/zolt/log_dump") and of the notice pages ("/notice/<name>"), over the SQLite state
// of DevState. Runs on threads of its own, in-process for tests or as the program zolt_devserver.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class SSLServer;
}

namespace devserver {

class DevState;
class DevGameHandler;

struct DevServerOptions {
    uint16_t port = 0;        // game port; 0 picks a free one
    uint16_t httpPort = 0;    // HTTPS port; 0 picks a free one
    unsigned seed = 1;        // draws the seeded scores
    std::string statePath;    // SQLite file kept between runs; empty keeps the state in memory
    std::string seedFile = ZOLT_DEVSERVER_SEED_FILE;
    std::string recordPath;   // every request as one JSON line; empty records nothing
    std::string certFile;     // HTTPS certificate and key; empty writes a self-signed pair
    std::string keyFile;
    std::string workDir;      // where a self-signed pair is written; empty: a temporary folder
    bool maintenance = false; // the pre-game check's flags
    bool enforceUpdate = false;
    bool minorUpdate = false;
    int ioTimeoutMs = 3000;   // a peer silent this long mid-request is dropped
    // Connection faults for tests: from the next request carrying `faultCommand`, the next
    // `faultCloses` requests carrying it are handled as usual (the state books them and the
    // reply is kept for a re-send) and their connections closed without the reply. A re-send
    // carries the command of the request it repeats. 0 closes: no fault.
    uint16_t faultCommand = 0;
    int faultCloses = 0;
    // Wall clock in seconds; the system's by default.
    std::function<int64_t()> clock;
    // Log lines; standard error by default.
    std::function<void(const std::string&)> log;
};

// Reads a fault option "close:COMMAND:N" (decimal command, N from 1) into the options; false
// when the text is not one.
bool ParseFault(const std::string& text, DevServerOptions* options);

class DevServer {
public:
    DevServer();
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    // Opens the state and starts both servers; false with a reason in `error`.
    bool Start(const DevServerOptions& options, std::string* error);
    // Stops both servers and joins their threads; safe to call twice.
    void Stop();

    uint16_t gamePort() const { return gamePort_; }
    uint16_t httpPort() const { return httpPort_; }
    // The PEM file that verifies the HTTPS certificate (the certificate itself).
    const std::string& caFile() const { return caFile_; }
    // "https://127.0.0.1:<http port>".
    std::string httpBase() const;

    // Bodies uploaded to an HTTP path, oldest first.
    std::vector<std::string> Uploads(const std::string& path);
    // Runs f on the state under the server's lock (tests read and change players with it).
    void WithState(const std::function<void(DevState&)>& f);

private:
    void GameLoop();
    void ServeConnection(int fd);
    void Record(const std::string& line);
    void Log(const std::string& line);

    DevServerOptions options_;
    std::mutex mutex_;        // guards the state and the handler
    std::mutex recordMutex_;  // guards the record file
    std::unique_ptr<DevState> state_;
    std::unique_ptr<DevGameHandler> handler_;
    std::unique_ptr<httplib::SSLServer> http_;
    std::thread gameThread_;
    std::thread httpThread_;
    std::atomic<bool> running_{false};
    int faultLeft_ = 0;  // closes the fault still makes; guarded by mutex_
    int listenFd_ = -1;
    uint16_t gamePort_ = 0;
    uint16_t httpPort_ = 0;
    std::string caFile_;
    std::string tempDir_;
};

}  // namespace devserver
