/*
 * Wraps TCP socket calls in static helpers that put a small result code in place of errno. Setup
 * and connect calls answer 1 or 0, while single reads and writes answer a byte count, 0 for try
 * again or a negative value for giving up. BlockSend repeats CNetworkSender::RawSend, which leads
 * back to RawBlockSend, and BlockRecv fills the connection's buffer through RawBlockRecv. Send
 * compresses when the parser asks for it, then leaves the rest to the connection.
 */
#include "network/NetworkCommonDirector.h"

#include <cerrno>
#include <cstdio>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

#include "foundation/Memory.h"
#include "foundation/Thread.h"
#include "foundation/ZLib.h"
#include "network/Connection.h"
#include "network/ConnectionBlockMode.h"
#include "network/ConnectionDestroyDirector.h"
#include "network/NetworkSender.h"
#include "network/PacketCompressor.h"
#include "network/RecvDirector.h"

int CNetworkCommonDirector::CreateBlockSocket()
{
    return ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
}

// The socket must still be in blocking mode: connect on a non-blocking one normally reports
// EINPROGRESS, which counts as a failed address here. The socket stays open on failure, so closing
// it is the caller's job.
int CNetworkCommonDirector::RawConnect(int socket, const char* host, u16 port)
{
    if (socket == -1 || host == nullptr)
        return 0;

    char service[6];
    std::snprintf(service, sizeof(service), "%u", static_cast<unsigned>(port));

    addrinfo hints = {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    const int rc = ::getaddrinfo(host, service, &hints, &list);
    if (rc != 0)
    {
        std::fprintf(stderr, "%s\n", ::gai_strerror(rc));
        return 0;
    }

    int result = 0;
    int lastError = 0;
    for (addrinfo* a = list; a != nullptr; a = a->ai_next)
    {
        if (::connect(socket, a->ai_addr, a->ai_addrlen) == 0)
        {
            result = 1;
            break;
        }
        // Saved at once because later library calls may overwrite errno; after several failed
        // addresses only the last one's error is printed.
        lastError = errno;
    }
    if (result == 0)
    {
        std::printf("Connect failed : %s %s : Error No : %d\n", host, service, lastError);
        std::fflush(stdout);
    }
    ::freeaddrinfo(list);
    return result;
}

int CNetworkCommonDirector::RawBlockSend(int socket, const void* data, u32 length)
{
    const ssize_t n = ::send(socket, data, length, MSG_NOSIGNAL);
    if (n > 0)
        return static_cast<int>(n);
    if (n == 0)
        return 0;
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
        return 0;
    return -1;
}

// The room must be above 0: recv on a stream also returns 0 for an empty buffer, which would be
// taken here for a closed peer.
int CNetworkCommonDirector::RawBlockRecv(int socket, unsigned char* buffer, u32 room)
{
    const ssize_t n = ::recv(socket, buffer, room, 0);
    if (n > 0)
        return static_cast<int>(n);
    if (n == 0)
        return -1;  // the peer closed the connection
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == 0)
        return 0;
    return -1;
}

int CNetworkCommonDirector::CreateNonBlockSocket()
{
    return CreateBlockSocket();
}

int CNetworkCommonDirector::ChangeSocketNonblock(int socket)
{
    const int flags = ::fcntl(socket, F_GETFL, 0);
    if (flags == -1 || ::fcntl(socket, F_SETFL, flags | O_NONBLOCK) == -1)
    {
        std::printf("Can not make nonblock socket.. : %s, %d\n", __FILE__, __LINE__);
        std::fflush(stdout);
        return 0;
    }
    return 1;
}

int CNetworkCommonDirector::SetSocketRecvTimeout(int socket, u32 seconds)
{
    // Zero returns early because SO_RCVTIMEO takes a zero time as no time-out at all, which would
    // undo one set before. Above that, 4 seconds stays 4 and 25 becomes 10.
    if (seconds == 0)
        return 1;
    timeval tv;
    tv.tv_sec = seconds > static_cast<u32>(kMaxRecvTimeoutSeconds) ? static_cast<u32>(kMaxRecvTimeoutSeconds) : seconds;
    tv.tv_usec = 0;
    return ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv)) == 0 ? 1 : 0;
}

bool CNetworkCommonDirector::IsValidIp(const sockaddr_in& address)
{
    return address.sin_addr.s_addr != htonl(INADDR_ANY);
}

int CNetworkCommonDirector::RawReconnect(int newSocket, CConnection* connection)
{
    if (newSocket == -1 || connection == nullptr)
        return 0;
    // The old socket is closed only after the new one has connected, so a failed attempt leaves
    // the connection with the socket it had.
    if (RawConnect(newSocket, connection->GetIp(), connection->GetPortNo()) != 1)
    {
        ::close(newSocket);
        return 0;
    }
    connection->CloseSocket();
    connection->SetSocket(newSocket);
    return 1;
}

int CNetworkCommonDirector::BlockSend(CConnection* connection, const void* data, u32 length)
{
    const unsigned char* p = static_cast<const unsigned char*>(data);
    u32 sent = 0;
    // A write that moves nothing still uses up one of the 3000 tries, so a stalled peer costs at
    // least about three seconds of sleep. If the first write takes 3000 of 5000 bytes, the next
    // starts at p + 3000 with 2000 left. A length of 0 returns 1 without a write.
    for (int writes = 0; sent < length && writes < kBlockSendMaxWrites; ++writes)
    {
        const int n = CNetworkSender::RawSend(connection->GetSocket(), p + sent, length - sent);
        if (n < 0)
            return 0;
        sent += static_cast<u32>(n);
        if (sent < length)
            Sleep(1);
    }
    // A result of 0 can follow a partial write, so the peer may already hold the start of the
    // block.
    return sent == length ? 1 : 0;
}

int CNetworkCommonDirector::BlockSendPacket(CConnection* connection, PacketHeader* packet)
{
    return BlockSend(connection, packet, connection->packet_header_parser()->GetPacketSize(packet));
}

int CNetworkCommonDirector::BlockRecv(CConnection* connection)
{
    CRecvBuffer& buffer = connection->GetRecvBuffer();
    const int room = buffer.GetAvailableSize();
    if (room <= 0)
        return -1;
    return RawBlockRecv(connection->GetSocket(), buffer.GetDataRecvPtr(), static_cast<u32>(room));
}

int CNetworkCommonDirector::NonBlockRecv(CConnection* connection)
{
    return BlockRecv(connection);
}

PacketHeader* CNetworkCommonDirector::BlockRecvData(CConnection* connection)
{
    return CRecvDirector::ProcessBlockRecvData(connection);
}

void CNetworkCommonDirector::Disconnect(CConnection* connection)
{
    CConnectionDestroyDirector::RequestDestroyConnection(connection);
}

int CNetworkCommonDirector::Send(CConnection* connection, PacketHeader* packet)
{
    PacketHeaderParser* parser = connection->packet_header_parser();
    const bool compressed = parser->IsCompressed(packet);
    if (compressed)
        packet = CPacketCompressor_ZLib<CZLib>::Compress(parser, packet);
    const int result = connection->SendPacket(packet);
    if (compressed && dynamic_cast<CConnectionBlockMode*>(connection) != nullptr)
        FreeMemory(packet);
    return result;
}

int CNetworkCommonDirector::Send(CConnection* connection, PacketHeader* packet, u32 length)
{
    return connection->SendPacket(packet, length);
}

int CNetworkCommonDirector::SendData(CConnection* connection, const void* data, u32 length)
{
    return connection->SendData(data, length);
}
