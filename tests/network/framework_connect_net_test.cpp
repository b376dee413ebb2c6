/*
 * Checks two socket paths of a blocking connection: replacing its socket through a new connect,
 * and writing a whole block out. The first test aims a connection at a real loopback listener,
 * then closes that listener to provoke a refusal. The second needs no listener, because it talks
 * over a socket pair and reads the other end itself.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include "FrameworkTestSupport.h"
#include "support/framework/OwnProcess.h"
#include "network/NetworkCommonDirector.h"

using namespace frameworktest;

namespace {

// A listening socket on 127.0.0.1 with a port of the system's choice.
int Listen(u16& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    EXPECT_EQ(::listen(fd, 4), 0);
    socklen_t length = sizeof(address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

TEST(FrameworkConnectTest, ReconnectTakesTheNewSocketOnlyOnSuccess)
{
    ZOLT_FRAMEWORK_TEST_IN_OWN_PROCESS();
    u16 port = 0;
    const int listener = Listen(port);
    SocketPair pair;
    // The connection starts on one end of the pair but carries the listener's address and port, so
    // the reconnect has a real target. Nothing here calls accept: the kernel completes the connect
    // through the listen backlog.
    CConnection* connection =
        CConnectionFactory::Get()->CreateConnection(CConnection::BLOCK_MODE, pair.fds[0], "127.0.0.1", port, Parser());
    EXPECT_EQ(connection->Reconnect(), 1);
    EXPECT_NE(connection->GetSocket(), pair.fds[0]);
    EXPECT_FALSE(IsOpen(pair.fds[0]));  // the old socket was closed

    // A refused connect closes the new socket and keeps the connection's own.
    ::close(listener);
    const int kept = connection->GetSocket();
    EXPECT_EQ(connection->Reconnect(), 0);
    EXPECT_EQ(connection->GetSocket(), kept);
    CConnectionFactory::Get()->DestroyConnection(connection);
}

TEST(FrameworkConnectTest, BlockSendWritesEverythingOrStopsAtTheFirstError)
{
    ZOLT_FRAMEWORK_TEST_IN_OWN_PROCESS();
    SocketPair pair;
    CConnection* connection = CConnectionFactory::Get()->CreateConnection(CConnection::BLOCK_MODE, pair.fds[0],
                                                                           "127.0.0.1", 1, Parser());
    const std::vector<uint8_t> frame = framework::MakeSizedFrame(1, 1, 3000, 1);
    PacketHeader* block = Block(frame);
    EXPECT_EQ(connection->SendPacket(block), 1);
    FreeMemory(block);  // a blocking send leaves the block to its caller
    std::vector<uint8_t> received(4096);
    // The buffer holds 4096 bytes, more than the frame, so surplus bytes would show up in the
    // count.
    EXPECT_EQ(::read(pair.fds[1], received.data(), received.size()), 3000);

    pair.ClosePeer();
    // The block is already freed, so the second send takes its bytes from the vector the block was
    // made from.
    EXPECT_EQ(CNetworkCommonDirector::BlockSend(connection, frame.data(), 3000), 0);  // no SIGPIPE
    CConnectionFactory::Get()->DestroyConnection(connection);
}

}  // namespace
