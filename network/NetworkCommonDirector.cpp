#include "network/NetworkCommonDirector.h"

#include <cerrno>
#include <cstdio>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/types.h>

int CNetworkCommonDirector::CreateBlockSocket()
{
    return ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
}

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
