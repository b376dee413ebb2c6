/*
 * Holds the socket steps of one blocking exchange, meant to run in the order create, connect,
 * send, clear. A failed connect or send records its status in the request and leaves the socket
 * open, so closing it is up to the caller.
 */
#include "network/MobileSocket.h"

#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include "foundation/Thread.h"
#include "network/MobileClient.h"
#include "network/MobileNetworkRequest.h"
#include "network/NetworkCommonDirector.h"

void MobileSetSocketOption(int socket, u32 timeoutMs)
{
    timeval tv;
    // Split into whole seconds and the remaining microseconds: 1500 ms becomes 1 s and 500000 us.
    // A value of 0 turns the time-outs off.
    tv.tv_sec = static_cast<time_t>(timeoutMs / 1000);
    tv.tv_usec = static_cast<suseconds_t>((timeoutMs % 1000) * 1000);
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
    ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof(tv));
}

int MobileCreateSocket(MobileNetworkRequest* request, u32 timeoutMs)
{
    const int socket = CNetworkCommonDirector::CreateBlockSocket();
    if (socket == -1)
    {
        request->set_status(MOBILE_STATUS_SOCKET_FAILED);
        return -1;
    }
    MobileSetSocketOption(socket, timeoutMs);
    return socket;
}

bool ConnectToServer(MobileNetworkRequest* request, int socket)
{
    MobileClient* server = request->server();
    // A request without a server counts as a failed connect, so the sender retries it like one.
    if (server == nullptr ||
        CNetworkCommonDirector::RawConnect(socket, server->ip(), server->port_no()) == 0)
    {
        request->set_status(MOBILE_STATUS_CONNECT_FAILED);
        return false;
    }
    return true;
}

bool SendToServer(MobileNetworkRequest* request, int socket, u32 stallSleepMs)
{
    const unsigned char* packet = reinterpret_cast<const unsigned char*>(request->packet());
    const u32 length = request->length();
    int stalls = 0;
    // Progress is kept in the request, so a partial write resumes: with 400 of 1000 bytes sent,
    // the next write starts at offset 400 and offers 600.
    while (request->sent() < length)
    {
        const u32 sent = request->sent();
        const int n = CNetworkCommonDirector::RawBlockSend(socket, packet + sent, length - sent);
        if (n > 0)
        {
            request->set_sent(sent + static_cast<u32>(n));
        }
        else if (n == 0)
        {
            // A successful write does not reset this count, so it covers the whole send. With a
            // pause of 300 ms, 100 stalls add up to about 30 s before giving up.
            ++stalls;
            Sleep(static_cast<int>(stallSleepMs));
            if (stalls >= kMobileSendStallLimit)
            {
                request->set_status(MOBILE_STATUS_SEND_STALLED);
                return false;
            }
        }
        else
        {
            request->set_status(MOBILE_STATUS_SEND_FAILED);
            return false;
        }
    }
    return true;
}

void CloseSocket(int socket)
{
    ::close(socket);
}

void ClearSocket(int socket)
{
    if (socket == -1)
        return;
    ::shutdown(socket, SHUT_RDWR);
    CloseSocket(socket);
}
