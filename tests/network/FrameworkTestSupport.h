/*
 * Sets up connections and packets for tests and looks at what became of them. A test makes a
 * connection on one end of a SocketPair, plays the peer on the other, and compares packet blocks
 * as byte vectors. The free count of the connection pool, read before and after, shows whether a
 * connection was given back.
 */
#pragma once

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "foundation/GeneralPool.h"
#include "foundation/Memory.h"
#include "network/Connection.h"
#include "network/ConnectionFactory.h"
#include "network/ConnectionNonBlockMode.h"
#include "network/TarvoPacket.h"
#include "support/framework/Frames.h"

namespace frameworktest {

inline TarvoPacketParser* Parser()
{
    return CSingleton<TarvoPacketParser>::Get();
}

// A connected pair of local stream sockets; both ends non-blocking.
struct SocketPair
{
    SocketPair()
    {
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) == 0)
        {
            for (int fd : fds)
                ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
        }
    }
    ~SocketPair()
    {
        // fds[0] belongs to the connection made on it.
        ClosePeer();
    }
    void ClosePeer()
    {
        if (fds[1] >= 0)
            ::close(fds[1]);
        // Resetting to -1 lets a test close the peer early and the destructor run after it without
        // closing a reused number.
        fds[1] = -1;
    }
    int fds[2] = {-1, -1};
};

inline bool IsOpen(int fd)
{
    return ::fcntl(fd, F_GETFD) != -1;
}

// A packet block of AllocMemory holding the frame.
inline PacketHeader* Block(const std::vector<uint8_t>& frame)
{
    PacketHeader* block = AllocMemory<PacketHeader*>(static_cast<unsigned>(frame.size()));
    std::memcpy(block, frame.data(), frame.size());
    return block;
}

inline std::vector<uint8_t> Bytes(const PacketHeader* block)
{
    const uint8_t* p = reinterpret_cast<const uint8_t*>(block);
    return std::vector<uint8_t>(p, p + Parser()->GetPacketSize(block));
}

inline size_t FreeConnections()
{
    // The arguments must match those of the pool in use, as each combination is a singleton of its
    // own.
    return CSingleton<CGlobalGeneralPool<CConnectionNonBlockMode, 64, 32>>::Get()->GetFreeCount();
}

}  // namespace frameworktest
