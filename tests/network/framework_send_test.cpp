/*
 * Tests how queued send requests leave through the network sender: in order across partial writes,
 * after the peer has closed, and when a request is empty. The fixture wraps one end of a socket
 * pair in a connection and session, and the tests read or close the other end. The tests call
 * ProcessOnePass themselves, so each one decides when writing happens. The free count of the
 * request pool is compared before and after to show that requests are released.
 */
#include <gtest/gtest.h>

#include "FrameworkTestSupport.h"
#include "network/ConnectionMgr.h"
#include "network/NetworkSender.h"
#include "network/SendRequest.h"
#include "network/SendRequestQueue.h"
#include "network/Session.h"
#include "support/framework/OwnProcess.h"
#include "support/framework/EchoApp.h"

using namespace frameworktest;

namespace {

size_t FreeRequests()
{
    return CSingleton<CGlobalGeneralPool<SendRequest, 64, 32>>::Get()->GetFreeCount();
}

// Reads until the first result of zero or less, so end of stream and a read error, such as a
// non-blocking socket with no data left, both end the loop and return what was collected.
std::vector<uint8_t> Drain(int fd)
{
    std::vector<uint8_t> all;
    uint8_t chunk[65536];
    for (;;)
    {
        const ssize_t n = ::read(fd, chunk, sizeof(chunk));
        if (n <= 0)
            break;
        all.insert(all.end(), chunk, chunk + n);
    }
    return all;
}

// When elsewhere_ is true, SetUp leaves connection, session and sender unset. Returning from SetUp
// does not skip the test body, so each test and TearDown must check the flag before touching them.
class SendFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        elsewhere_ = ::framework::InOwnProcess();
        if (elsewhere_)
            return;
        // Small buffers on both ends keep the 200,000-byte body from fitting in one write, which
        // is what forces partial writes.
        int small = 4096;
        ::setsockopt(pair.fds[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof(small));
        ::setsockopt(pair.fds[1], SOL_SOCKET, SO_RCVBUF, &small, sizeof(small));
        connection = CConnectionMgr::Get()->CreateNonBlockConnection(pair.fds[0], "127.0.0.1", 7, Parser());
        session = new framework::RecordingSession(connection, false);
        sender = CNetworkSender::Get();
        sender->ProcessOnePass();
        ASSERT_TRUE(sender->IsActive(connection->GetConnectionID()));
    }

    void TearDown() override
    {
        if (elsewhere_)
            return;
        // The connection is freed last because the two calls before the delete still use it and
        // the session was built on it.
        CConnectionMgr::Get()->EraseFromActiveConnectionList(connection->GetConnectionID());
        sender->UnregisterConnection(connection);
        delete session;
        CConnectionMgr::Get()->FreeConnection(connection);
    }

    SocketPair pair;
    CConnection* connection = nullptr;
    CSession* session = nullptr;
    CNetworkSender* sender = nullptr;
    bool elsewhere_ = false;  // the test ran in its own process
};

TEST_F(SendFixture, PartlyWrittenRequestGoesOutBeforeLaterOnes)
{
    if (elsewhere_)
        return;
    const std::vector<uint8_t> big = framework::PatternBody(200000, 1);
    const std::vector<uint8_t> small = framework::PatternBody(300, 2);
    // Taken after SetUp and before the first send, so the later comparison covers only the
    // requests made by this test.
    const size_t freeBefore = FreeRequests();
    PacketHeader* first = Block(std::vector<uint8_t>(big));
    ASSERT_TRUE(session->SendData(first, static_cast<u32>(big.size())));

    std::vector<uint8_t> received;
    int passesWithData = 0;
    bool queuedSecond = false;
    // The pass limit turns a stalled sender into a failed size check instead of an endless loop.
    for (int pass = 0; pass < 20000 && received.size() < big.size() + small.size(); ++pass)
    {
        sender->ProcessOnePass();
        if (!queuedSecond)
        {
            // Queued once the first is part-written: it must wait for the rest of the first.
            ASSERT_TRUE(session->SendData(Block(small), static_cast<u32>(small.size())));
            queuedSecond = true;
        }
        // Full socket: further passes write nothing and keep the request.
        if (pass == 0)
            for (int i = 0; i < 3; ++i)
                sender->ProcessOnePass();
        // Emptying the peer's end makes room for the next pass to write more of the body.
        const std::vector<uint8_t> chunk = Drain(pair.fds[1]);
        if (!chunk.empty())
            ++passesWithData;
        received.insert(received.end(), chunk.begin(), chunk.end());
    }
    std::vector<uint8_t> expected = big;
    expected.insert(expected.end(), small.begin(), small.end());
    ASSERT_EQ(received.size(), expected.size());
    EXPECT_TRUE(received == expected);
    // Data arriving in at least three separate drains proves the large body really went out in
    // pieces.
    EXPECT_GE(passesWithData, 3);
    EXPECT_EQ(FreeRequests(), freeBefore);
    EXPECT_FALSE(connection->IsDestroyed());
}

TEST_F(SendFixture, ResetPeerDropsTheConnectionOnceWithoutSignal)
{
    if (elsewhere_)
        return;
    const size_t freeBefore = FreeRequests();
    pair.ClosePeer();
    ASSERT_TRUE(session->SendData(Block(framework::MakeSizedFrame(1, 1, 1000, 3)), 1000));
    ASSERT_TRUE(session->SendData(Block(framework::MakeSizedFrame(1, 1, 1000, 4)), 1000));
    sender->ProcessOnePass();  // the write fails: no SIGPIPE ends the process
    EXPECT_FALSE(sender->IsActive(connection->GetConnectionID()));
    EXPECT_TRUE(connection->IsDestroyed());
    EXPECT_FALSE(session->IsConnectionAlive());
    // The failed request is released; the one behind it goes with the send queue.
    EXPECT_EQ(FreeRequests(), freeBefore - 1);
    // A send on the lost connection frees the block and reports false.
    EXPECT_FALSE(session->SendData(Block(framework::MakeSizedFrame(1, 1, 60, 5)), 60));
    for (int i = 0; i < 3; ++i)
        sender->ProcessOnePass();
    EXPECT_FALSE(sender->IsActive(connection->GetConnectionID()));
}

// A request with nothing to write is complete at once: it must not hold back the queue behind it.
TEST_F(SendFixture, EmptyRequestDoesNotHoldBackLaterOnes)
{
    if (elsewhere_)
        return;
    const size_t freeBefore = FreeRequests();
    const std::vector<uint8_t> frame = framework::MakeSizedFrame(1, 1, 300, 6);
    // The block has one byte but the declared length is zero, so there is a block to release and
    // nothing to write.
    ASSERT_TRUE(session->SendData(AllocMemory(1), 0));
    ASSERT_TRUE(session->SendData(Block(frame), static_cast<u32>(frame.size())));
    sender->ProcessOnePass();
    sender->ProcessOnePass();
    EXPECT_TRUE(Drain(pair.fds[1]) == frame);
    EXPECT_EQ(FreeRequests(), freeBefore);
    EXPECT_FALSE(connection->IsDestroyed());
}

TEST(SendRequestQueueTest, RetryQueueFirstAndLeftoversFreed)
{
    ZOLT_FRAMEWORK_TEST_IN_OWN_PROCESS();
    const size_t freeBefore = FreeRequests();
    {
        SendRequestQueue queue;
        SendRequest* a = new SendRequest(AllocMemory(10), 10);
        SendRequest* b = new SendRequest(AllocMemory(10), 10);
        queue.Push(a);
        // b enters after a, yet must come out first: failed requests are popped ahead of ordinary
        // ones.
        queue.PushFailedRequest(b);
        EXPECT_EQ(queue.Pop(), b);
        EXPECT_EQ(queue.Pop(), a);
        EXPECT_EQ(queue.Pop(), nullptr);
        // Both queues are filled again so that the destructor at the end of the scope has one
        // leftover in each to free.
        queue.Push(a);
        queue.PushFailedRequest(b);
    }  // both requests and their blocks released (ASan reports a leak otherwise)
    EXPECT_EQ(FreeRequests(), freeBefore);
}

}  // namespace
