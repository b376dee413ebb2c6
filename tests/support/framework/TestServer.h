#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "network/Network.h"

class CConnection;
class CSession;
class PacketHeaderParser;

namespace framework {

// The application's acceptor and receive loop on one thread, on 127.0.0.1 with a port of the
// system's choice. Accepted sockets are registered with the framework; the loop holds an accessor
// on each session while it receives for it, and drops a connection once its destruction was
// requested. Sessions are EchoSession unless a maker is given.
class TestServer : public CSessionCreateInterface
{
public:
    typedef std::function<CSession*(CConnection*)> SessionMaker;

    TestServer();
    explicit TestServer(SessionMaker maker);
    ~TestServer() override;

    bool Start();
    // Stops the loop; the connections still held are disconnected and released.
    void Stop();
    uint16_t port() const { return port_; }

    // Sessions the loop currently holds.
    size_t held() const { return held_.load(); }
    int accepted() const { return accepted_.load(); }

    CSession* CreateSession(CConnection* connection) override;

private:
    void Loop();
    void AcceptPending();
    void Receive(CSession* session);
    void Drop(CSession* session);

    SessionMaker maker_;
    int listen_fd_ = -1;
    int epoll_fd_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> running_{false};
    std::thread thread_;
    std::unordered_map<CSession*, int> sessions_;
    CSession* last_created_ = nullptr;
    std::atomic<size_t> held_{0};
    std::atomic<int> accepted_{0};
};

}  // namespace framework
