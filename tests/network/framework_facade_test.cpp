/*
 * Exercises the outer edge of the network layer: the error handler slot, the ids given out by the
 * connection factory, and the small socket helpers. The error tests watch a handler through
 * references to their own locals, so they can see both the calls and the moment of deletion. The
 * other tests work mostly with connections that have no socket, or with one socket pair.
 */
#include <gtest/gtest.h>

#include <vector>

#include "FrameworkTestSupport.h"
#include "support/framework/OwnProcess.h"
#include "network/Network.h"
#include "network/NetworkCommonDirector.h"

using namespace frameworktest;

namespace {

// Writes into variables of the test, so it must be deleted before they go out of scope.
class RecordingErrorHandler : public CNetworkErrorHandler
{
public:
    RecordingErrorHandler(std::vector<int>& errors, bool& deleted) : errors_(errors), deleted_(deleted) {}
    ~RecordingErrorHandler() override { deleted_ = true; }
    void HandleError(const NetworkErrorParam* param) override { errors_.push_back(param->error); }

private:
    std::vector<int>& errors_;
    bool& deleted_;
};

TEST(FrameworkFacadeTest, ErrorReportsReachTheHandlerAndAreAlwaysConsumed)
{
    ZOLT_FRAMEWORK_TEST_IN_OWN_PROCESS();
    CNetwork* network = CNetwork::Get();
    network->ErrorHandle(new NetworkErrorParam(1, 1));  // no handler: still deleted (ASan)
    std::vector<int> errors;
    bool firstDeleted = false, secondDeleted = false;
    network->RegisterNetworkErrorHandler(new RecordingErrorHandler(errors, firstDeleted));
    network->ErrorHandle(new NetworkErrorParam(7, 2));
    EXPECT_EQ(errors, std::vector<int>({7}));
    // Registering hands the handler over; the previous one is deleted in the same call and gets no
    // further reports.
    network->RegisterNetworkErrorHandler(new RecordingErrorHandler(errors, secondDeleted));
    EXPECT_TRUE(firstDeleted);
    network->ErrorHandle(new NetworkErrorParam(9, 3));
    EXPECT_EQ(errors, std::vector<int>({7, 9}));
    // Null empties the slot and deletes the second handler while the vector and flags it refers to
    // still exist.
    network->RegisterNetworkErrorHandler(nullptr);
    EXPECT_TRUE(secondDeleted);
}

TEST(FrameworkFacadeTest, FactoryIdsAreNeverReused)
{
    ZOLT_FRAMEWORK_TEST_IN_OWN_PROCESS();
    CConnectionFactory* factory = CConnectionFactory::Get();
    CConnection* a = factory->CreateConnection(CConnection::NON_BLOCK_MODE, -1, "127.0.0.1", 1, Parser());
    const u32 first = a->GetConnectionID();
    EXPECT_GE(first, 1u);
    // 2 matches no mode the factory accepts, so no connection is made.
    EXPECT_EQ(factory->CreateConnection(static_cast<CConnection::CONNECTION_MODE>(2), -1, "127.0.0.1", 1, Parser()),
              nullptr);
    factory->DestroyConnection(a);
    CConnection* b = factory->CreateConnection(CConnection::BLOCK_MODE, -1, "10.0.0.1", 2, Parser());
    // If the first id is 1, the refused call takes 2 and this connection gets 3. Destroying the
    // first connection does not bring its id back.
    EXPECT_EQ(b->GetConnectionID(), first + 2);  // the refused mode used up an id
    EXPECT_STREQ(b->GetIp(), "10.0.0.1");
    // A blocking connection's raw send writes nothing and its blocks stay the caller's.
    EXPECT_EQ(b->RawSend("x", 1), 0);
    factory->DestroyConnection(b);
    // Destroying null is accepted and does nothing the test would have to undo.
    factory->DestroyConnection(nullptr);
}

TEST(FrameworkFacadeTest, SocketHelpers)
{
    ZOLT_FRAMEWORK_TEST_IN_OWN_PROCESS();
    SocketPair pair;
    EXPECT_EQ(CNetworkCommonDirector::SetSocketRecvTimeout(pair.fds[1], 0), 1);
    // 60 seconds are accepted too, but the value read back from the socket below is shortened.
    EXPECT_EQ(CNetworkCommonDirector::SetSocketRecvTimeout(pair.fds[1], 60), 1);
    timeval tv{};
    socklen_t length = sizeof(tv);
    ::getsockopt(pair.fds[1], SOL_SOCKET, SO_RCVTIMEO, &tv, &length);
    EXPECT_EQ(tv.tv_sec, 10);  // at most 10 s
    EXPECT_EQ(CNetworkCommonDirector::ChangeSocketNonblock(-1), 0);
    sockaddr_in address{};
    // A zeroed address counts as invalid; only setting the address part makes it valid, with
    // family and port still zero.
    EXPECT_FALSE(CNetworkCommonDirector::IsValidIp(address));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_TRUE(CNetworkCommonDirector::IsValidIp(address));
    CConnection* connection = CConnectionFactory::Get()->CreateConnection(CConnection::BLOCK_MODE, pair.fds[0],
                                                                           "127.0.0.1", 1, Parser());
    // A failed reconnect reports 0 and must leave the connection usable.
    EXPECT_EQ(CNetworkCommonDirector::RawReconnect(-1, connection), 0);
    EXPECT_EQ(connection->GetSocket(), pair.fds[0]);  // the old socket stays
    CConnectionFactory::Get()->DestroyConnection(connection);
}

}  // namespace
