#pragma once

#include <atomic>

#include "foundation/Atomic.h"
#include "foundation/ConcurrentQueue.h"
#include "foundation/Types.h"
#include "network/PacketHeader.h"

class CConnection;

// The application's view of one connection: received packets wait here for the packet-handling
// thread; sends and the disconnect go through the connection. The application derives its own
// session class; the connection manager deletes it once the application has handed it over and
// no accessor holds it.
class CSession
{
public:
    // Takes the connection's id and becomes its session.
    explicit CSession(CConnection* connection);
    // Frees the packets still queued, leaves the connection and lets the manager free it.
    virtual ~CSession();
    CSession(const CSession&) = delete;
    CSession& operator=(const CSession&) = delete;

    // The application's own operation; the library never calls it.
    virtual void OnConnect() = 0;
    // Called on the connection manager's thread once the destroy ring has passed the connection.
    virtual void OnDisconnect() = 0;
    virtual bool SendPacket(PacketHeader* packet);
    // While the connection is alive queues the block for the sender and returns true; after it
    // was lost frees the block and returns false. The block is the connection's either way.
    virtual bool SendData(const void* data, u32 length);

    bool SendPacket(PacketHeader* packet, u32 length) { return SendData(packet, length); }

    // A destroy request while the connection is alive; nothing afterwards.
    void Disconnect();
    void ConnectionLost() { connection_lost_.getAndSet(true); }
    bool IsConnectionAlive() const { return !connection_lost_.get(); }
    // "0.0.0.0" and 0 once the connection was lost.
    const char* GetIp() const;
    u16 GetPortNo() const;
    // Reads one packet on a blocking connection; null once the connection was lost.
    PacketHeader* BlockRecvData();
    void HeartBeatReceived(u32 tick);
    void ChangeToNonBlockSession();
    int Reconnect() { return 0; }

    u32 GetSessionId() const { return session_id_; }
    CConnection* GetConnection() const { return connection_; }
    PacketHeaderParser* GetPacketHeaderParser() const;

    // Other threads that use the session raise the count while they do; the manager deletes the
    // session only at 0.
    int GetAccessorCount() const { return accessor_count_.load(); }
    void IncreaseAccessorCount() { accessor_count_.fetch_add(1); }
    void DecreaseAccessorCount() { accessor_count_.fetch_sub(1); }

    void PushRecvPacket(PacketHeader* packet) { received_.Push(packet); }
    bool TryPopPacket(PacketHeader** packet) { return received_.TryPop(*packet); }
    void CleanupPacketQueue();

private:
    u32 session_id_;
    CConnection* connection_;
    MtValue<bool> connection_lost_;
    ConcurrentQueue<PacketHeader*> received_;
    std::atomic<int> accessor_count_;
};
