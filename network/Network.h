#pragma once

#include <atomic>

#include "foundation/Singleton.h"
#include "foundation/Thread.h"
#include "foundation/Types.h"
#include "network/PacketHeader.h"

class CConnection;
class CSession;

// One error report of the framework.
struct NetworkErrorParam
{
    NetworkErrorParam(int error, u32 connectionId) : error(error), connection_id(connectionId) {}

    int error;
    u32 connection_id;
};

// A received packet with the session it came for. The framework's own path queues packets on the
// session instead; the type's pool is built at load and hands out nothing.
struct PacketMessage
{
    PacketHeader* packet;
    CSession* session;
};

// The application's receiver of error reports.
class CNetworkErrorHandler
{
public:
    virtual ~CNetworkErrorHandler() {}
    virtual void HandleError(const NetworkErrorParam* param) = 0;
};

// The application's factory of sessions for accepted connections.
class CSessionCreateInterface
{
public:
    virtual ~CSessionCreateInterface() {}
    // The new session (which sets itself as the connection's session), or null.
    virtual CSession* CreateSession(CConnection* connection) = 0;
};

// The packet-handling thread: PacketHandleProcessor::ProcessPacket every 1 ms.
class PacketHandleThread : public CThread
{
public:
    ~PacketHandleThread() override;
    void WorkLoop() override;
};

// The connection framework's facade: start and stop of its threads, its statistics, and the
// registration of accepted clients. Built at load; nothing runs before Start.
class CNetwork : public CSingleton<CNetwork>
{
public:
    enum
    {
        kStatisticsFlushTermMs = 30000,
    };

    CNetwork();
    ~CNetwork();
    CNetwork(const CNetwork&) = delete;
    CNetwork& operator=(const CNetwork&) = delete;

    // Starts the packet-handling, sender, connection-manager and tick threads once; returns 1.
    int Start(u32 reserved, u32 heartbeatTimeoutMs, bool compressed);
    // Stops them once, in the reverse order, with the statistics when they were started; 1.
    int Quit();
    // Opens the statistics log "Netwok_Statistics_<n>.log", creates the three packet
    // statistics and starts the statistics, log-flushing and tick threads; returns 1.
    int StartStatistics(u16 n);
    void QuitStatistics();

    // Makes a non-blocking connection for an accepted socket (which it makes non-blocking) and
    // its session, and hands the session to the packet-handling thread. False when the
    // connection or the session could not be made; a connection without a session is destroyed
    // at once.
    bool RegisterAcceptedClient(int socket, const char* ip, u16 port, CSessionCreateInterface* factory,
                                PacketHeaderParser* parser);

    // Outgoing connections are not offered: both return null.
    CConnection* Connect(const char* ip, u16 port, PacketHeaderParser* parser);
    CConnection* ConnectBlockMode(const char* ip, u16 port, PacketHeaderParser* parser);

    // The facade owns the handler from now on (a previous one is deleted).
    void RegisterNetworkErrorHandler(CNetworkErrorHandler* handler);
    // Hands the report to the handler, then deletes it.
    void ErrorHandle(const NetworkErrorParam* param);
    // The pre-destroy hook of the destroy ring; does nothing.
    void UnregisterConnection(CConnection& connection);

    bool IsPacketCompressed() const { return compressed_.load(std::memory_order_relaxed); }
    // The switch Start records; for tests and tools that drive the receive path without Start.
    void SetPacketCompressed(bool compressed) { compressed_.store(compressed); }

    bool IsStarted() const { return started_.load(); }
    bool IsStatisticsStarted() const { return statistics_started_.load(); }
    PacketHandleThread* GetPacketHandleThread() const { return packet_handle_thread_; }

private:
    std::atomic<bool> compressed_;
    CNetworkErrorHandler* error_handler_;
    std::atomic<bool> statistics_started_;
    PacketHandleThread* packet_handle_thread_;
    std::atomic<bool> started_;
    std::atomic<bool> quit_;
};
