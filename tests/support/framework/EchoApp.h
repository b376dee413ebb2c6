#pragma once

#include <atomic>
#include <cstdint>

#include "network/PacketHandler.h"
#include "network/Session.h"

class CConnection;

namespace framework {

// Packet kinds of the test application.
enum : uint16_t
{
    kEchoCategory = 1,
    kEchoCommand = 1,
    kSlowCommand = 2,
    kHeartbeatCommand = 3,
    // Every command of this category goes to the category handler.
    kCategoryWide = 2,
    // No handler at all.
    kUnhandledCategory = 3,
};

// Life counters of the application's sessions, across all sessions of the process.
struct SessionCounters
{
    std::atomic<int> created{0};
    std::atomic<int> disconnected{0};
    std::atomic<int> deleted{0};
    std::atomic<int> handled{0};
    std::atomic<int> category_handled{0};
    std::atomic<int> slow_handled{0};
};
SessionCounters& Counters();

// The application's session: it counts its life and, on the disconnect notification, hands
// itself to the connection manager for deletion.
class EchoSession : public CSession
{
public:
    explicit EchoSession(CConnection* connection);
    ~EchoSession() override;
    void OnConnect() override {}
    void OnDisconnect() override;

    int disconnect_calls() const { return disconnect_calls_.load(); }

private:
    std::atomic<int> disconnect_calls_{0};
};

// A session for tests that drive the ring by hand: it records its disconnect notifications and
// its deletion, and hands itself over only when told to.
class RecordingSession : public CSession
{
public:
    // The counters, when given, outlive the session.
    RecordingSession(CConnection* connection, bool handOverOnDisconnect, std::atomic<int>* disconnects = nullptr,
                     std::atomic<bool>* deleted = nullptr);
    ~RecordingSession() override;
    void OnConnect() override {}
    void OnDisconnect() override;

private:
    bool hand_over_;
    std::atomic<int>* disconnects_;
    std::atomic<bool>* deleted_;
};

// Registers the echo, slow, heartbeat (exact) and category-wide handlers once per process.
void RegisterTestHandlers();

// Sends a packet block back on its session (compressing it again when its header says so); the
// block is consumed.
void EchoBack(CSession& session, PacketHeader* packet);

}  // namespace framework
