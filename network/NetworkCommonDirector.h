#pragma once

#include <netinet/in.h>

#include "foundation/Types.h"
#include "network/PacketHeader.h"

class CConnection;

// Socket functions shared by the network library's clients.
class CNetworkCommonDirector
{
public:
    // An IPv4 TCP stream socket in blocking mode; the descriptor or -1.
    static int CreateBlockSocket();

    // Resolves host and port (any address family, stream sockets) and connects the socket to the
    // first resolved address that accepts. 1 on success, 0 on failure (at once for socket -1).
    // Resolver errors go to standard error, connect failures to standard output.
    static int RawConnect(int socket, const char* host, u16 port);

    // One write: the bytes written when more than 0; 0 when nothing was written and the error is
    // try-again or interrupted (an expired send time-out gives this); -1 on any other error.
    // Never raises SIGPIPE: a reset peer gives -1.
    static int RawBlockSend(int socket, const void* data, u32 length);

    // One receive: the bytes read when more than 0; 0 on try-again (an expired receive time-out),
    // interrupted or an error number of 0; -1 when the peer closed or on any other error.
    static int RawBlockRecv(int socket, unsigned char* buffer, u32 room);

    // The connection framework's socket functions.

    // The same socket as CreateBlockSocket; the caller makes it non-blocking.
    static int CreateNonBlockSocket();
    // Adds the non-blocking flag; 0 (with a line on standard output) on failure, else 1.
    static int ChangeSocketNonblock(int socket);
    // 0 seconds leaves the socket unchanged and gives 1; otherwise sets the receive time-out to
    // the seconds, at most 10, and returns whether that succeeded.
    static int SetSocketRecvTimeout(int socket, u32 seconds);
    // True when the address is not 0.0.0.0.
    static bool IsValidIp(const sockaddr_in& address);
    // Connects the new socket to the connection's peer; on success the connection takes it (its
    // old socket is closed) and 1 is returned, on failure the new socket is closed and 0 returned.
    static int RawReconnect(int newSocket, CConnection* connection);

    // Writes the whole block with the sender's plain write: at most kBlockSendMaxWrites writes,
    // 1 ms apart. 1 when every byte went out; 0 at the first write error or when bytes remain.
    static int BlockSend(CConnection* connection, const void* data, u32 length);
    static int BlockSendPacket(CConnection* connection, PacketHeader* packet);
    // One receive into the connection's receive buffer: the bytes read; 0 for try-again,
    // interrupted or error number 0; -1 when the peer closed, on any other error, or when the
    // buffer has no room left.
    static int BlockRecv(CConnection* connection);
    static int NonBlockRecv(CConnection* connection);
    // Reads a blocking connection until one packet is complete.
    static PacketHeader* BlockRecvData(CConnection* connection);

    // A destroy request.
    static void Disconnect(CConnection* connection);
    // Compresses the body first when the parser says the packet is compressed. A blocking
    // connection writes the packet at once and frees it afterwards (the compressed copy, or the
    // caller's block when compression failed), so the caller's block is always consumed.
    static int Send(CConnection* connection, PacketHeader* packet);
    static int Send(CConnection* connection, PacketHeader* packet, u32 length);
    static int SendData(CConnection* connection, const void* data, u32 length);

    enum
    {
        kBlockSendMaxWrites = 3000,
        kMaxRecvTimeoutSeconds = 10,
    };
};
