#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace google {
namespace protobuf {
class Message;
}
}

namespace gameserver {

// The 53-byte game header as the fake server sees it. Decoded and encoded here, byte by byte,
// independently of the client's own header code.
struct GameHeader
{
    static constexpr size_t kSize = 53;

    uint16_t type = 0;
    uint16_t command = 0;
    uint32_t size = 0;
    uint32_t sequence = 0;
    uint32_t size_before_compressing = 0;
    int64_t reserved = 0;
    int64_t uid = 0;
    std::array<uint8_t, 20> token{};
    uint8_t compressed = 0;

    static GameHeader Decode(const uint8_t* bytes);
    void Encode(uint8_t* bytes) const;
    std::vector<uint8_t> Encoded() const;
};

// The packet type and command of the client's header-only re-send packet.
const uint16_t kResendType = 0xFFFE;
const uint16_t kResendCommand = 0xFFFF;
// The packet type of every reply.
const uint16_t kToClient = 1;

// The reply command that answers a request command (connect is answered by basic info).
uint16_t ReplyCommandFor(uint16_t requestCommand);

// One request as received: its header, its body, and the body parsed as the request message of
// its command (null when the command has no request message or the body does not parse).
struct RecordedRequest
{
    int connection = 0;  // index of the connection that carried it, from 0
    GameHeader header;
    std::vector<uint8_t> body;
    std::shared_ptr<const google::protobuf::Message> message;

    bool is_resend() const
    {
        return header.type == kResendType && header.command == kResendCommand;
    }
    // Parses the body into `out`; false when it does not parse.
    bool ParseBody(google::protobuf::Message& out) const;
};

// What the server does with one connection once it has read the request (or, for the faults
// that act before that, once it has accepted it).
struct ServerReply
{
    enum Action
    {
        SEND,                 // send `bytes` (as scheduled below), then close
        CLOSE,                // close without a reply
        SILENT,               // keep the connection open and never answer
        NEVER_READ,           // accept but never read the request; keep the connection open
        RESET_WHILE_READING,  // read `read_limit` request bytes, then reset the connection
    };

    Action action = SEND;
    std::vector<uint8_t> bytes;
    int delay_ms = 0;           // before the first byte
    size_t segment = 0;         // bytes per write; 0 = everything at once
    int gap_ms = 0;             // between two segments
    size_t close_after = SIZE_MAX;  // close once this many bytes have been sent
    bool hold_open = false;     // after the last byte, keep the connection open
    size_t read_limit = 0;

    // A reply carrying `message`: header type and command from the message's fields 1 and 2.
    static ServerReply Message(const google::protobuf::Message& message);
    // A reply with an explicit header command and the given body bytes.
    static ServerReply Body(uint16_t command, const std::vector<uint8_t>& body);
    // A reply whose header announces `announced` bytes, followed by `sent` bytes in all (header
    // included, zero-filled body).
    static ServerReply Sized(uint16_t command, uint32_t announced, uint32_t sent);
    // Exactly these bytes.
    static ServerReply Raw(const std::vector<uint8_t>& bytes);
    // 53 seeded pseudo-random bytes whose size field lies outside [53, 131072].
    static ServerReply GarbageHeader(uint32_t seed);
    static ServerReply Close();
    static ServerReply Silent();
    static ServerReply NeverRead();
    static ServerReply ResetWhileReading(size_t bytes);

    ServerReply& After(int ms) { delay_ms = ms; return *this; }
    ServerReply& InSegments(size_t bytesPerWrite, int gapMs = 0)
    {
        segment = bytesPerWrite;
        gap_ms = gapMs;
        return *this;
    }
    ServerReply& CloseAfter(size_t sentBytes) { close_after = sentBytes; return *this; }
    ServerReply& HoldOpen() { hold_open = true; return *this; }
};

// A game server on 127.0.0.1 for tests: one connection per request, as the client expects. It
// reads the 53-byte header and the body, records every request, and answers from a script per
// command; unscripted commands get an empty reply of their reply command. Faults come from the
// script or from the queue of connection faults, which takes precedence for the next accepted
// connections.
//
// It does its work in Poll, called from the test's own thread (RunUntil, RunFor); for a test
// whose thread blocks in the client itself, StartBackground polls on a thread of the server's
// own until StopBackground or destruction. Every wait is bounded.
class FakeGameServer
{
public:
    FakeGameServer();
    ~FakeGameServer();
    FakeGameServer(const FakeGameServer&) = delete;
    FakeGameServer& operator=(const FakeGameServer&) = delete;

    // Listens on 127.0.0.1 on a free port; false on failure.
    bool Start();
    uint16_t port() const { return port_; }

    // The standing reply of a request command.
    void On(uint16_t command, const ServerReply& reply);
    // A one-shot reply of a request command, used before the standing one (first in, first out).
    void Once(uint16_t command, const ServerReply& reply);
    // The next `count` accepted connections get `reply` whatever they carry (a run of closes for
    // the re-send rule, a reset, a never-read connection...).
    void FaultNext(int count, const ServerReply& reply);
    // While refusing, nothing listens on the port, so connects are refused; the port is taken
    // again when refusing ends.
    bool SetRefusing(bool refusing);

    // One pass: accepts, reads, answers; waits at most timeoutMs for something to do.
    void Poll(int timeoutMs);
    // Polls until done() holds or timeoutMs have passed; returns done().
    bool RunUntil(const std::function<bool()>& done, int timeoutMs = 5000);
    void RunFor(int ms);

    void StartBackground();
    void StopBackground();

    std::vector<RecordedRequest> requests() const;
    size_t request_count() const;
    int connection_count() const;
    // Connections that closed or were faulted before a whole request had arrived.
    int incomplete_count() const;
    // Connections currently open.
    size_t open_connections() const;

private:
    struct Connection;

    bool Listen(uint16_t port);
    void Accept();
    void Service(Connection& c);
    void OnRequest(Connection& c);
    ServerReply ChooseReply(uint16_t command);
    void CloseConnection(Connection& c, bool reset);

    std::mutex poll_mutex_;  // one Poll at a time
    mutable std::mutex mutex_;
    int listener_ = -1;
    uint16_t port_ = 0;
    bool refusing_ = false;
    std::vector<std::unique_ptr<Connection>> connections_;
    std::map<uint16_t, ServerReply> standing_;
    std::map<uint16_t, std::deque<ServerReply>> once_;
    std::deque<ServerReply> faults_;
    std::vector<RecordedRequest> requests_;
    int connection_count_ = 0;
    int incomplete_count_ = 0;
    uint16_t last_command_ = 0;
    bool have_last_command_ = false;

    std::thread background_;
    std::atomic<bool> background_running_{false};
};

}  // namespace gameserver
