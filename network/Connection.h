#pragma once

#include <atomic>
#include <string>

#include "foundation/Atomic.h"
#include "foundation/Types.h"
#include "network/PacketHeader.h"
#include "network/RecvBuffer.h"

class CSession;
class SendRequest;
class SendRequestQueue;

// One TCP socket of the connection framework with its peer address, receive buffer, outgoing
// queue and session. The two modes below decide whether sends are queued for the sender thread
// or written at once.
class CConnection
{
public:
    enum CONNECTION_MODE
    {
        NON_BLOCK_MODE = 0,
        BLOCK_MODE = 1,
    };

    CConnection(int socket, u32 connectionId, const char* ip, u16 port, PacketHeaderParser* parser);
    // Deletes the send queue (with the blocks still queued) and closes the socket.
    virtual ~CConnection();
    CConnection(const CConnection&) = delete;
    CConnection& operator=(const CConnection&) = delete;

    virtual int SendPacket(PacketHeader* packet) = 0;
    virtual int SendPacket(PacketHeader* packet, u32 length) = 0;
    virtual int SendData(const void* data, u32 length) = 0;
    virtual int RecvData() = 0;
    virtual int Reconnect() = 0;
    virtual int RawSend(const void* data, u32 length) = 0;
    virtual void FreePacketMemory(const void* block) = 0;

    int GetSocket() const { return socket_; }
    void SetSocket(int socket) { socket_ = socket; }
    u32 GetConnectionID() const { return connection_id_; }
    const char* GetIp() const { return ip_.c_str(); }
    u16 GetPortNo() const { return port_; }
    CRecvBuffer& GetRecvBuffer() { return recv_buffer_; }
    PacketHeaderParser* packet_header_parser() const { return parser_; }

    CSession* GetSession() const { return session_.load(); }
    void SetSession(CSession* session) { session_.store(session); }
    bool IsSessionDestroyed() const { return session_destroyed_.get(); }
    void SetSessionDestroyed() { session_destroyed_.getAndSet(true); }
    bool IsDestroyed() const { return destroyed_.get(); }

    u32 GetHeartBeatReceivedTick() const { return heartbeat_tick_.load(std::memory_order_relaxed); }
    void HeartBeatReceived(u32 tick) { heartbeat_tick_.store(tick, std::memory_order_relaxed); }

    // Adds the non-blocking flag to the socket; false when that failed.
    bool ChangeToNonBlockConnection();
    // Closes the socket now; the connection keeps no descriptor.
    void CloseSocket();
    // The destroy request's step: shuts the socket down in both directions, so that every thread
    // blocked on it or polling it sees the end, and tells the session. The descriptor itself stays
    // reserved until the connection is freed, so no thread can reach a new connection's socket
    // that reuses its number.
    void ConnectionLost();
    // The session's OnDisconnect; nothing without a session.
    void NotifyDisconnect();
    // Queues a received packet block on the session; without a session the block is freed.
    void PushRecvPacket(PacketHeader* packet);

    void PushSendRequest(SendRequest* request);
    SendRequest* PopSendRequest();
    void PushFailedSendRequest(SendRequest* request);

    void SetDestroyed() { destroyed_.getAndSet(true); }
    // Sets the destroyed flag; returns whether it was set before.
    bool TestAndSetDestroyed() { return destroyed_.getAndSet(true); }

    // Takes over the other connection's send queue, deleting its own; the other keeps none.
    void ReplaceSendRequestQueue(CConnection* other);
    void Cleanup() {}

private:
    int socket_;
    u32 connection_id_;
    CRecvBuffer recv_buffer_;
    std::atomic<CSession*> session_;
    MtValue<bool> destroyed_;
    MtValue<bool> session_destroyed_;
    std::string ip_;
    u16 port_;
    std::atomic<u32> heartbeat_tick_;
    SendRequestQueue* send_queue_;
    PacketHeaderParser* parser_;
};
