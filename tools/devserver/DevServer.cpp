/*
 * Runs the dev server's two loopback listeners, a raw TCP game port and an HTTPS port, over one
 * shared DevState. Start opens the state, binds the game port, loads or writes a certificate,
 * registers the HTTP routes, then launches one thread per listener. The game thread takes one
 * connection at a time, reads one packet, passes it to DevGameHandler and writes the reply. The
 * HTTP routes run on the library's threads, so mutex_ guards state and handler across both sides.
 * Stop undoes what Start has set up so far, and a failing Start calls it too once the sockets come
 * into play.
 */
#include "devserver/DevServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "devserver/DevCrypto.h"
#include "devserver/DevGameHandler.h"
#include "devserver/DevState.h"
#include "network/TarvoPacket.h"
#include "tls/SelfSignedCertificate.h"

namespace devserver {
namespace {

// The channel id of a login-sync body "sid=<percent-encoded id>&": ids of letters, digits and
// "_.-" only, so the answer's pairs stay whole.
bool ReadSyncId(const std::string& body, std::string* id) {
    const std::string key = "sid=";
    if (body.compare(0, key.size(), key) != 0) return false;
    // The closing '&' may be missing; whatever follows the first one is ignored.
    const size_t end = body.find('&', key.size());
    const std::string value =
        body.substr(key.size(), end == std::string::npos ? std::string::npos : end - key.size());
    id->clear();
    for (size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        if (c == '%') {
            // Both hex digits must lie inside the value: "%41" decodes to 'A', while "%4" is
            // refused. Checking them first also keeps std::stoi from throwing.
            if (i + 2 >= value.size() || !std::isxdigit(static_cast<unsigned char>(value[i + 1])) ||
                !std::isxdigit(static_cast<unsigned char>(value[i + 2])))
                return false;
            c = static_cast<char>(std::stoi(value.substr(i + 1, 2), nullptr, 16));
            i += 2;
        }
        // Tested after decoding, so "%26" is refused just like a bare '&', which would split the
        // answer's pairs.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.' && c != '-') return false;
        id->push_back(c);
    }
    return !id->empty() && id->size() <= 64;
}

// Counts the header too, so with 53 header bytes the largest body is 131019 bytes.
constexpr uint32_t kMaxPacket = 131072;
// Also bounds how long an idle game loop takes to notice that Stop was called.
constexpr int kAcceptPollMs = 50;
// The version the pre-game check reports (the client's own).
constexpr int kServerMajor = 1;
constexpr int kServerMinor = 130516;

// Reads up to n bytes; fewer on close, error or a stalled peer. Returns the count read.
size_t ReadUpTo(int fd, uint8_t* out, size_t n, int timeoutMs) {
    size_t got = 0;
    while (got < n) {
        pollfd p{fd, POLLIN, 0};
        // The timeout covers each wait for data, not the whole read, so a peer that keeps sending
        // can take longer in total.
        if (poll(&p, 1, timeoutMs) <= 0) break;
        const ssize_t r = recv(fd, out + got, n - got, 0);
        if (r <= 0) break;
        got += static_cast<size_t>(r);
    }
    return got;
}

bool WriteAll(int fd, const std::string& bytes, int timeoutMs) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        pollfd p{fd, POLLOUT, 0};
        if (poll(&p, 1, timeoutMs) <= 0) return false;
        // MSG_NOSIGNAL turns a write to a closed peer into an error return; without it SIGPIPE
        // would end the process. A send may take just part of the bytes, hence the loop.
        const ssize_t w = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (w <= 0) return false;
        sent += static_cast<size_t>(w);
    }
    return true;
}

// A decimal number of at most 9 digits.
bool ReadDecimal(const std::string& text, long* out) {
    // Nine digits stay below 2^31, so the sum cannot overflow even a 32-bit long.
    if (text.empty() || text.size() > 9) return false;
    long n = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        n = n * 10 + (c - '0');
    }
    *out = n;
    return true;
}

std::string MakeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zolt_devserver_XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    const char* dir = mkdtemp(buf.data());
    return dir ? std::string(dir) : std::string();
}

}  // namespace

// Reads "close:<command>:<count>": "close:100:2" loses the replies of the next two requests
// carrying command 100. The options are changed only when the whole text is valid.
bool ParseFault(const std::string& text, DevServerOptions* options) {
    const std::string kind = "close:";
    if (text.compare(0, kind.size(), kind) != 0) return false;
    const std::string rest = text.substr(kind.size());
    const size_t colon = rest.find(':');
    long command = 0, closes = 0;
    if (colon == std::string::npos || !ReadDecimal(rest.substr(0, colon), &command) ||
        !ReadDecimal(rest.substr(colon + 1), &closes) || command > 0xFFFF || closes < 1)
        return false;
    options->faultCommand = static_cast<uint16_t>(command);
    options->faultCloses = static_cast<int>(closes);
    return true;
}

DevServer::DevServer() = default;

// Joins both threads; destroying a std::thread that is still joinable would terminate the process.
DevServer::~DevServer() { Stop(); }

std::string DevServer::httpBase() const { return "https://127.0.0.1:" + std::to_string(httpPort_); }

void DevServer::Log(const std::string& line) {
    if (options_.log)
        options_.log(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

void DevServer::Record(const std::string& line) {
    if (options_.recordPath.empty()) return;
    // A mutex of its own, because ServeConnection calls this while holding mutex_ and the HTTP
    // routes call it without. Locking mutex_ here would deadlock the former.
    std::lock_guard<std::mutex> lock(recordMutex_);
    // Opened for each line in append mode, so a line is flushed when the stream closes and earlier
    // runs' lines are kept.
    std::ofstream out(options_.recordPath, std::ios::app);
    out << line << '\n';
}

bool DevServer::Start(const DevServerOptions& options, std::string* error) {
    options_ = options;
    faultLeft_ = options_.faultCloses > 0 ? options_.faultCloses : 0;
    if (!options_.clock) options_.clock = [] { return static_cast<int64_t>(std::time(nullptr)); };

    state_ = std::make_unique<DevState>();
    // With no path given, the state lives in memory and goes away with the server.
    if (!state_->Open(options_.statePath.empty() ? ":memory:" : options_.statePath, options_.seedFile,
                      options_.seed, options_.clock(), error))
        return false;
    // Built after the state, since the handler keeps a reference to it.
    handler_ = std::make_unique<DevGameHandler>(*state_, options_.clock, [this](const std::string& l) { Log(l); });

    // The game port.
    listenFd_ = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    // Allows a restart on the same port while old connections still sit in TIME_WAIT.
    setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(options_.port);
    socklen_t len = sizeof(addr);
    // A failed socket call is caught here too. With port 0 the system picks a free port, and
    // getsockname reads back which one.
    if (listenFd_ < 0 || bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
        listen(listenFd_, 64) != 0 || getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        *error = "cannot listen on 127.0.0.1:" + std::to_string(options_.port);
        Stop();
        return false;
    }
    gamePort_ = ntohs(addr.sin_port);

    // HTTPS: the given pair, or a self-signed one for 127.0.0.1.
    std::string cert = options_.certFile, key = options_.keyFile;
    // If either path is missing, both files are generated, so certificate and key match.
    if (cert.empty() || key.empty()) {
        std::string dir = options_.workDir;
        // tempDir_ is set just for a directory made here; Stop deletes that one and leaves a given
        // workDir alone.
        if (dir.empty()) dir = tempDir_ = MakeTempDir();
        cert = dir + "/devserver-cert.pem";
        key = dir + "/devserver-key.pem";
        if (dir.empty() || !tls::WriteSelfSignedCertificate(cert, key, "127.0.0.1")) {
            *error = "cannot write the HTTPS certificate";
            Stop();
            return false;
        }
    }
    // The certificate in use, given or generated.
    caFile_ = cert;
    http_ = std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str());
    if (!http_->is_valid()) {
        *error = "cannot load the HTTPS certificate " + cert;
        Stop();
        return false;
    }
    http_->Post("/zolt/init", [this](const httplib::Request& req, httplib::Response& res) {
        Record("{\"http\":\"/zolt/init\",\"bytes\":" + std::to_string(req.body.size()) + "}");
        // Tells the client where the game port is, which is why that port is bound before the
        // HTTPS side starts.
        const std::string body = "major=" + std::to_string(kServerMajor) + "&minor=" + std::to_string(kServerMinor) +
                                 "&enforce_update=" + (options_.enforceUpdate ? "1" : "0") +
                                 "&maintenance=" + (options_.maintenance ? "1" : "0") +
                                 "&host=127.0.0.1&port=" + std::to_string(gamePort_) +
                                 "&minor_update=" + (options_.minorUpdate ? "1" : "0");
        res.set_content(body, "text/plain");
    });
    // The payment channel's login sync: "sid=" + the channel's (encoded) user id + "&" in, the id
    // and a fresh session token out, which the connect then takes for that id.
    http_->Post("/uc/sid_info", [this](const httplib::Request& req, httplib::Response& res) {
        Record("{\"http\":\"/uc/sid_info\",\"bytes\":" + std::to_string(req.body.size()) + "}");
        std::string id;
        // Drawn before the lock is taken; an empty token is answered with 400, like an unusable
        // id.
        const std::string token = ToHex(RandomBytes(12));
        if (!ReadSyncId(req.body, &id) || token.empty()) {
            res.status = 400;
            res.set_content("", "text/plain");
            return;
        }
        {
            // Released before the answer is built, so the game thread waits no longer than the
            // store takes.
            std::lock_guard<std::mutex> lock(mutex_);
            state_->SetChannelToken(id, token);
        }
        res.set_content("k=" + id + "&p=" + token + "&", "text/plain");
    });
    for (const char* path : {"/zolt/log", "/zolt/log_dump"}) {
        // path is captured by value: the loop variable is gone when a request arrives, but the
        // string literal it points to remains.
        http_->Post(path, [this, path](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                state_->StoreUpload(path, req.body);
            }
            Record(std::string("{\"http\":\"") + path + "\",\"bytes\":" + std::to_string(req.body.size()) + "}");
            res.status = 200;
            res.set_content("", "text/plain");
        });
    }
    // The payment server's confirmation of an order.
    http_->Post("/uc/confirm", [this](const httplib::Request& req, httplib::Response& res) {
        std::string answer;
        {
            // The order is checked and booked under one lock, so two confirmations of the same
            // order cannot interleave.
            std::lock_guard<std::mutex> lock(mutex_);
            answer = ConfirmRecharge(*state_, req.body);
        }
        // The record names neither the uid nor the order id.
        Record("{\"http\":\"/uc/confirm\",\"result\":\"" + answer + "\"}");
        res.set_content(answer, "text/plain");
    });
    // The pages the notice list points at.
    http_->Get(R"(/notice/([a-z]+))", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content("<html><body><h1>Notice: " + req.matches[1].str() + "</h1></body></html>",
                        "text/html");
    });
    // One request per connection, so no idle client holds a worker thread.
    http_->set_keep_alive_max_count(1);
    // bind_to_any_port returns the chosen port or a negative value, while bind_to_port returns a
    // bool; both are brought to one form, port or -1.
    const int httpPort = options_.httpPort == 0 ? http_->bind_to_any_port("127.0.0.1")
                                                : (http_->bind_to_port("127.0.0.1", options_.httpPort)
                                                       ? options_.httpPort
                                                       : -1);
    if (httpPort <= 0) {
        *error = "cannot listen for HTTPS on 127.0.0.1:" + std::to_string(options_.httpPort);
        Stop();
        return false;
    }
    httpPort_ = static_cast<uint16_t>(httpPort);
    // Must come before the game thread starts, because handlers read the base from there and this
    // call takes no lock.
    handler_->SetNoticeBase(httpBase());

    // Set before the game thread exists; otherwise its loop could see false and end at once.
    running_ = true;
    httpThread_ = std::thread([this] { http_->listen_after_bind(); });
    gameThread_ = std::thread([this] { GameLoop(); });
    // Waits about two seconds at most, in steps of 1 ms.
    for (int i = 0; i < 2000 && !http_->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!http_->is_running()) {
        // Not listening yet: a stop now could miss it and leave its thread running.
        *error = "the HTTPS server did not start listening";
        Stop();
        return false;
    }
    return true;
}

// Each step tests whether there is anything to undo, so it works after a partial Start and when
// called twice.
void DevServer::Stop() {
    running_ = false;
    if (http_) http_->stop();
    if (httpThread_.joinable()) httpThread_.join();
    // Joined before the socket is closed, because GameLoop still polls and accepts on that
    // descriptor.
    if (gameThread_.joinable()) gameThread_.join();
    if (listenFd_ >= 0) {
        close(listenFd_);
        listenFd_ = -1;
    }
    if (!tempDir_.empty()) {
        // The error_code overload reports failure without throwing, which matters since the
        // destructor runs this.
        std::error_code ec;
        std::filesystem::remove_all(tempDir_, ec);
        tempDir_.clear();
    }
}

void DevServer::GameLoop() {
    while (running_) {
        pollfd p{listenFd_, POLLIN, 0};
        // A timeout or an interrupted poll goes back to the running_ test; a plain accept would
        // block there until a client came.
        if (poll(&p, 1, kAcceptPollMs) <= 0) continue;
        const int fd = accept(listenFd_, nullptr, nullptr);
        if (fd < 0) continue;
        // Served on this thread, so the next client waits until this one is finished.
        ServeConnection(fd);
        close(fd);
    }
}

void DevServer::ServeConnection(int fd) {
    // Zeroed, because the uid is read below even when the header arrived short.
    uint8_t header[TarvoPacket::kHeaderSize] = {};
    const size_t headerBytes = ReadUpTo(fd, header, sizeof(header), options_.ioTimeoutMs);
    const int64_t uid = static_cast<int64_t>(TarvoPacket::Read64(header + TarvoPacket::kUidOffset));
    // A request closed before the handler sees it gets no answer either: once its header has
    // named the uid, that session's kept reply is dropped.
    auto unanswered = [&](const std::string& why) {
        Log("devserver: closed a connection: " + why);
        // All 8 uid bytes must have arrived; a part of them would name a different session.
        if (headerBytes < TarvoPacket::kUidOffset + 8) return;
        std::lock_guard<std::mutex> lock(mutex_);
        handler_->Unanswered(uid);
    };
    if (headerBytes < sizeof(header)) return unanswered("no complete header");
    const uint32_t size = TarvoPacket::Read32(header + TarvoPacket::kSizeOffset);
    // A size below the header's would wrap round in the unsigned subtraction below. A size of 60
    // leaves 7 body bytes.
    if (size < TarvoPacket::kHeaderSize || size > kMaxPacket)
        return unanswered("bad packet size " + std::to_string(size));
    std::string body(size - TarvoPacket::kHeaderSize, '\0');
    if (ReadUpTo(fd, reinterpret_cast<uint8_t*>(&body[0]), body.size(), options_.ioTimeoutMs) < body.size())
        return unanswered("body cut short");
    if (header[TarvoPacket::kCompressedOffset] != 0)
        return unanswered("compressed requests are not spoken here");
    std::string reply, record;
    bool ok;
    bool faulted = false;
    {
        // Held over the handling, the fault count and the record, so carriedCommand() still speaks
        // of this request and records are written in handling order.
        std::lock_guard<std::mutex> lock(mutex_);
        ok = handler_->Handle(header, body, &reply, &record);
        // The fault closes after the handling: the request is booked, its reply lost.
        if (faultLeft_ > 0 && handler_->carriedCommand() == options_.faultCommand) {
            faulted = true;
            // A re-send counts under the command it repeats: with two closes, a request and its
            // first re-send lose their replies and the second re-send gets through.
            --faultLeft_;
            // Slips the field in before the closing brace: {"command":7} becomes
            // {"command":7,"fault":"close"}.
            if (!record.empty() && record.back() == '}')
                record.insert(record.size() - 1, ",\"fault\":\"close\"");
            Log("devserver: fault: closed a connection carrying command " +
                std::to_string(options_.faultCommand) + ", " + std::to_string(faultLeft_) + " more to close");
        }
        Record(record);
    }
    // Written after the lock is released, so a slow client does not hold up the HTTP routes. If
    // the write fails, a reply kept in the session can still be fetched by a re-send.
    if (ok && !faulted && !WriteAll(fd, reply, options_.ioTimeoutMs))
        Log("devserver: the reply could not be written");
}

// Gives an empty list before Start has created the state.
std::vector<std::string> DevServer::Uploads(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    return state_ ? state_->Uploads(path) : std::vector<std::string>();
}

// f runs with mutex_ held, so it must not call Uploads or WithState, which would lock it again.
// Before Start, f is not called at all.
void DevServer::WithState(const std::function<void(DevState&)>& f) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (state_) f(*state_);
}

}  // namespace devserver
