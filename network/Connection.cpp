/*
 * Holds what both connection modes share and routes packets: received ones to the session, send
 * requests to the queue. Each push takes ownership, so when the session or queue is absent the
 * item is freed here and the caller must not touch it again.
 */
#include "network/Connection.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "foundation/Memory.h"
#include "foundation/TimeManager.h"
#include "network/NetworkCommonDirector.h"
#include "network/SendRequestQueue.h"
#include "network/Session.h"

// The heartbeat tick starts at the current time, so a new connection has the full timeout before
// CheckHeartBeat can find it silent.
CConnection::CConnection(int socket, u32 connectionId, const char* ip, u16 port,
                         PacketHeaderParser* parser)
    : socket_(socket),
      connection_id_(connectionId),
      session_(nullptr),
      destroyed_(false),
      session_destroyed_(false),
      ip_(ip != nullptr ? ip : ""),
      port_(port),
      heartbeat_tick_(CTimeManager::Get()->GetTick()),
      send_queue_(new SendRequestQueue()),
      parser_(parser)
{
}

CConnection::~CConnection()
{
    delete send_queue_;
    CloseSocket();
}

bool CConnection::ChangeToNonBlockConnection()
{
    return CNetworkCommonDirector::ChangeSocketNonblock(socket_) == 1;
}

void CConnection::CloseSocket()
{
    if (socket_ != -1)
    {
        ::close(socket_);
        // Makes a second call, such as the destructor's, harmless; closing the old number again
        // could hit a descriptor that has since reused it.
        socket_ = -1;
    }
}

void CConnection::ConnectionLost()
{
    if (socket_ != -1)
        ::shutdown(socket_, SHUT_RDWR);
    CSession* session = GetSession();
    if (session != nullptr)
        session->ConnectionLost();
}

void CConnection::NotifyDisconnect()
{
    CSession* session = GetSession();
    if (session != nullptr)
        session->OnDisconnect();
}

void CConnection::PushRecvPacket(PacketHeader* packet)
{
    CSession* session = GetSession();
    if (session != nullptr)
        session->PushRecvPacket(packet);
    else
        FreeMemory(packet);
}

void CConnection::PushSendRequest(SendRequest* request)
{
    if (send_queue_ != nullptr)
    {
        send_queue_->Push(request);
        return;
    }
    // Reached after ReplaceSendRequestQueue gave the queue away. The data block is separate from
    // the request, so both are freed.
    FreeMemory(request->GetData());
    delete request;
}

SendRequest* CConnection::PopSendRequest()
{
    return send_queue_ != nullptr ? send_queue_->Pop() : nullptr;
}

void CConnection::PushFailedSendRequest(SendRequest* request)
{
    if (send_queue_ != nullptr)
    {
        send_queue_->PushFailedRequest(request);
        return;
    }
    FreeMemory(request->GetData());
    delete request;
}

void CConnection::ReplaceSendRequestQueue(CConnection* other)
{
    // Replacing a queue with itself would delete it and leave the connection with none.
    if (other == nullptr || other == this)
        return;
    delete send_queue_;
    send_queue_ = other->send_queue_;
    // Leaves the queue with one owner; otherwise both destructors would delete it.
    other->send_queue_ = nullptr;
}
