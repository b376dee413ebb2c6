#pragma once

#include "foundation/Types.h"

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
};
