/*
 * Runs the whole framework with its real threads: echo traffic over TCP, start and quit rules,
 * statistics started late, and a reconnect callback on a pool thread. Each test runs in a process
 * of its own, because the framework is reached through process-wide singletons and does not start
 * again after Quit. In the echo test, client threads exchange frames with a test server while
 * others break off early; the test then waits for the session counters and object pools to settle
 * before it stops the server and the network. Results that come from other threads are polled with
 * a time limit.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "FrameworkTestSupport.h"
#include "foundation/Statistics.h"
#include "foundation/TaskProcessor.h"
#include "foundation/TimeManager.h"
#include "foundation/TraceLog.h"
#include "network/ConnectionMgr.h"
#include "network/DestroyReadyConnectionSet.h"
#include "network/Network.h"
#include "network/NetworkLogs.h"
#include "network/NetworkSender.h"
#include "network/ReconnectParam.h"
#include "network/SendRequest.h"
#include "support/framework/OwnProcess.h"
#include "support/framework/EchoApp.h"
#include "support/framework/TestClient.h"
#include "support/framework/TestServer.h"

using namespace frameworktest;
using framework::TestClient;

namespace {

// Each test process starts the framework once, in a folder of its own (the trace logs go to
// "log" under the working folder).
void EnterTemporaryFolder()
{
    // This must be a writable array, since mkdtemp replaces the X characters in place and chdir
    // then uses the finished name.
    char pattern[] = "/tmp/zolt_framework_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    ASSERT_EQ(::chdir(pattern), 0);
}

// Polls every 2 ms. The condition is tested before the deadline, so one that already holds
// succeeds at once, even with a timeout of zero.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

template <class T>
bool PoolIsWhole()
{
    CGlobalGeneralPool<T, 64, 32>* pool = CSingleton<CGlobalGeneralPool<T, 64, 32>>::Get();
    // The first block counts as 64 objects and each later one as 32, so a pool of three blocks is
    // whole at 64 + 32 * 2 = 128 free. Comparing with the block count lets the pool grow during
    // the test without upsetting the check.
    return pool->GetFreeCount() == 64 + 32 * (pool->GetBlockCount() - 1);
}

bool AllPoolsWhole()
{
    return PoolIsWhole<CConnectionNonBlockMode>() && PoolIsWhole<SendRequest>() &&
           PoolIsWhole<DestroyReadyConnectionSet>();
}

// A file that cannot be opened gives an empty string, so the searches in the caller fail rather
// than this function.
std::string ReadFile(const char* path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One client's exchange: packets in groups in flight, sizes up to 65,535 bytes, some compressed,
// sent whole, split at random or byte by byte; every echo must come back whole and in order.
void RunEchoClient(uint16_t port, int index, std::atomic<int>& failures)
{
    // The seed depends only on the client index, so sizes and split points are drawn from the same
    // sequence on every run.
    std::mt19937 rng(1000u + static_cast<unsigned>(index));
    TestClient client;
    if (!client.Connect(port))
    {
        // Each failure path adds one and returns, so the total is the number of clients that
        // failed, not of packets.
        ++failures;
        return;
    }
    const int kPackets = 12;
    const int kInFlight = 3;
    // Twelve packets go out in four groups of three; a group's replies are all read before the
    // next group is sent.
    for (int first = 0; first < kPackets; first += kInFlight)
    {
        std::vector<std::vector<uint8_t>> bodies;
        std::vector<uint16_t> commands;
        for (int i = first; i < first + kInFlight; ++i)
        {
            // Packets 0, 4 and 8 have the full 65,535 bytes. The lower bound of 54 leaves at least
            // one body byte after the 53 bytes a frame adds.
            const uint32_t total = i % 4 == 0 ? 65535u : std::uniform_int_distribution<uint32_t>(54, 65535)(rng);
            const bool compress = i % 3 == 1;
            uint16_t category = framework::kEchoCategory, command = framework::kEchoCommand;
            // Only client 0 sends the slow command, and only once, which is enough for the
            // slow_handled check and the slow packet line in the statistics log.
            if (index == 0 && i == 1)
                command = framework::kSlowCommand;
            else if (i == 2)
                command = framework::kHeartbeatCommand;
            else if (i == 5)
                category = framework::kCategoryWide, command = static_cast<uint16_t>(40 + index);
            // Packet 7 is the one sent byte by byte, so it is cut to 200 bytes, a body of 147, to
            // keep the number of writes low.
            const uint32_t size = i == 7 ? 200u : total;
            // The seed differs for each packet of each client, for example 305 for packet 5 of
            // client 3, so a reply that reaches the wrong client or comes out of order does not
            // match.
            bodies.push_back(framework::PatternBody(size - 53, static_cast<uint32_t>(index * 100 + i)));
            commands.push_back(command);
            const std::vector<uint8_t> frame = framework::MakeFrame(category, command, bodies.back(), compress);
            const TestClient::SendMode mode =
                i == 7 ? TestClient::BYTE_BY_BYTE : (i % 2 == 0 ? TestClient::SPLIT : TestClient::WHOLE);
            if (!client.Send(frame, mode, &rng))
            {
                ++failures;
                return;
            }
        }
        for (size_t k = 0; k < bodies.size(); ++k)
        {
            std::vector<uint8_t> reply, body;
            // The order of the conditions matters: the command is read from the reply only after a
            // frame has arrived and its body has been extracted.
            if (!client.ReadFrame(reply, 20000) || !framework::FrameBody(reply, body) || body != bodies[k] ||
                framework::FrameCommand(reply.data()) != commands[k])
            {
                ++failures;
                return;
            }
        }
    }
}

TEST(FrameworkThreadsTest, EchoEndToEnd)
{
    ZOLT_FRAMEWORK_TEST_IN_OWN_PROCESS();
    EnterTemporaryFolder();
    framework::RegisterTestHandlers();
    CNetwork* network = CNetwork::Get();
    ASSERT_EQ(network->StartStatistics(7), 1);
    ASSERT_EQ(network->Start(0, 2000, true), 1);
    framework::TestServer server;
    ASSERT_TRUE(server.Start());
    const uint16_t port = server.port();

    // A client that never speaks is ended by the heartbeat check.
    TestClient silent;
    ASSERT_TRUE(silent.Connect(port));

    std::atomic<int> failures{0};
    std::vector<std::thread> clients;
    const int kEchoClients = 12;
    // The index is captured by value because the loop changes it while threads start. The rest is
    // captured by reference, which holds because the threads are joined before those variables go
    // out of scope.
    for (int i = 0; i < kEchoClients; ++i)
        clients.emplace_back([&, i] { RunEchoClient(port, i, failures); });

    // Clients that vanish mid-frame, or stop reading and then reset.
    clients.emplace_back([&] {
        TestClient c;
        if (!c.Connect(port))
            return;
        const std::vector<uint8_t> frame = framework::MakeSizedFrame(1, 1, 5000, 1);
        // Half of a 5,000-byte frame, so the server is left waiting for the rest when the
        // connection closes.
        c.Send(std::vector<uint8_t>(frame.begin(), frame.begin() + 2500));
        c.Close();
    });
    clients.emplace_back([&] {
        TestClient c;
        if (!c.Connect(port))
            return;
        const std::vector<uint8_t> frame = framework::MakeSizedFrame(1, 1, 5000, 2);
        // Thirty bytes are fewer than the 53 a frame adds to its body, so this client stops
        // earlier in the frame than the previous one, and resets instead of closing.
        c.Send(std::vector<uint8_t>(frame.begin(), frame.begin() + 30));
        c.Reset();
    });
    clients.emplace_back([&] {
        TestClient c;
        if (!c.Connect(port))
            return;
        const std::vector<uint8_t> frame = framework::MakeSizedFrame(1, 1, 65535, 3);
        // Sixteen full frames are 1,048,560 bytes of requests, whose echoes this client leaves
        // unread.
        for (int i = 0; i < 16; ++i)
            c.Send(frame);  // never reads: the server's writes back up
        c.Send(std::vector<uint8_t>(frame.begin(), frame.begin() + 100));
        c.Reset();
    });
    for (std::thread& t : clients)
        t.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_TRUE(silent.WaitForClose(20000));
    silent.Close();

    // The four extra sessions are the silent client and the three that break off.
    const int expectedSessions = kEchoClients + 4;
    // Accepting is waited for first; the second wait then covers the teardown, which goes on in
    // framework threads after the clients have gone. Pools are whole only when no connection, send
    // request or ready set is still in use.
    ASSERT_TRUE(WaitUntil([&] { return server.accepted() == expectedSessions; }, 20000));
    ASSERT_TRUE(WaitUntil(
        [&] {
            return framework::Counters().deleted.load() == expectedSessions && server.held() == 0 && AllPoolsWhole();
        },
        20000))
        << "created " << framework::Counters().created.load() << " deleted " << framework::Counters().deleted.load()
        << " held " << server.held();
    // Equal created, disconnected and deleted counts show that sessions ended by heartbeat, close
    // or reset all took the full path. These are exact checks, so an extra disconnect call would
    // also fail them.
    EXPECT_EQ(framework::Counters().created.load(), expectedSessions);
    EXPECT_EQ(framework::Counters().disconnected.load(), expectedSessions);
    EXPECT_GE(framework::Counters().slow_handled.load(), 1);
    // Each echo client sends one packet, its sixth, to the wide category, with commands 40 to 51
    // across the twelve clients.
    EXPECT_EQ(framework::Counters().category_handled.load(), kEchoClients);

    // The 30-second term, reached at once.
    StatisticsManager::Get()->ProcessStatisticsItems(30001);
    server.Stop();
    EXPECT_EQ(network->Quit(), 1);
    EXPECT_FALSE(CNetworkSender::Get()->IsRunning());
    EXPECT_FALSE(CConnectionMgr::Get()->IsRunning());
    EXPECT_FALSE(network->GetPacketHandleThread()->IsRunning());
    EXPECT_FALSE(StatisticsManager::Get()->IsRunning());
    EXPECT_FALSE(CLogFlusher::Get()->IsRunning());
    EXPECT_FALSE(CTimeManager::Get()->IsRunning());

    // The flusher thread has ended by now, so the log is flushed by hand before the file is read.
    CLogFlusher::Get()->Flush();
    // The 7 is the number given to StartStatistics, and the spelling of the name has to match the
    // file the framework writes.
    const std::string statistics = ReadFile("log/Netwok_Statistics_7.log");
    EXPECT_NE(statistics.find("Packet Process Count : "), std::string::npos) << statistics;
    EXPECT_NE(statistics.find("Average packet process time within 30 seconds : "), std::string::npos);
    EXPECT_NE(statistics.find(" Max Packet Process Time : "), std::string::npos);
    EXPECT_NE(statistics.find("Slow Packet( 1, 2 ) : Time( "), std::string::npos);
}

TEST(FrameworkThreadsTest, StartOnceQuitOnce)
{
    ZOLT_FRAMEWORK_TEST_IN_OWN_PROCESS();
    EnterTemporaryFolder();
    CNetwork* network = CNetwork::Get();
    EXPECT_FALSE(CNetworkSender::Get()->IsRunning());  // nothing runs before Start
    EXPECT_FALSE(CTimeManager::Get()->IsRunning());
    // The first argument shows up as the reserved count and the last as the compression setting;
    // the second Start below passes different values for both to show they are not taken over.
    ASSERT_EQ(network->Start(5, 0, false), 1);
    EXPECT_TRUE(network->GetPacketHandleThread()->IsRunning());
    EXPECT_TRUE(CNetworkSender::Get()->IsRunning());
    EXPECT_TRUE(CConnectionMgr::Get()->IsRunning());
    EXPECT_TRUE(CTimeManager::Get()->IsRunning());
    EXPECT_EQ(CConnectionMgr::Get()->GetReserved(), 5u);
    EXPECT_EQ(network->Start(6, 0, true), 1);  // a second start changes nothing
    EXPECT_FALSE(network->IsPacketCompressed());
    EXPECT_EQ(CConnectionMgr::Get()->GetReserved(), 5u);
    ASSERT_EQ(network->StartStatistics(3), 1);
    EXPECT_TRUE(StatisticsManager::Get()->IsRunning());
    EXPECT_TRUE(CLogFlusher::Get()->IsRunning());
    EXPECT_EQ(::access("log/network_debug", F_OK), 0);
    EXPECT_EQ(::access("log/Netwok_Statistics_3.log", F_OK), 0);

    EXPECT_EQ(network->Quit(), 1);
    EXPECT_FALSE(network->GetPacketHandleThread()->IsRunning());
    EXPECT_FALSE(CNetworkSender::Get()->IsRunning());
    EXPECT_FALSE(CConnectionMgr::Get()->IsRunning());
    EXPECT_FALSE(StatisticsManager::Get()->IsRunning());
    EXPECT_FALSE(CLogFlusher::Get()->IsRunning());
    EXPECT_FALSE(CTimeManager::Get()->IsRunning());
    // Quit and Start both return 1 even when they do nothing, so the return value does not tell
    // whether threads are running; IsRunning does.
    EXPECT_EQ(network->Quit(), 1);
    EXPECT_EQ(network->Start(5, 0, false), 1);  // not restarted
    EXPECT_FALSE(CNetworkSender::Get()->IsRunning());
}

// Statistics started after the framework: the statistics log is created while framework threads
// write debug lines (the sender's warnings), so the log registry is read and changed at once.
TEST(FrameworkThreadsTest, StatisticsStartedWhileThreadsWriteLines)
{
    ZOLT_FRAMEWORK_TEST_IN_OWN_PROCESS();
    EnterTemporaryFolder();
    CNetwork* network = CNetwork::Get();
    ASSERT_EQ(network->Start(0, 0, false), 1);
    std::atomic<bool> started{false}, stop{false};
    std::thread writer([&] {
        // The loop is bounded so the log stays small, and ends sooner once the statistics have
        // been started.
        for (int i = 0; i < 2000 && !stop.load(); ++i)
        {
            LOG(kNetworkDebugLog) << "ProcessSendRequestList data remain : 127.0.0.1:" << i << Done;
            started.store(true);
            std::this_thread::yield();
        }
    });
    // Waiting for the first line makes sure the debug log is already in use when StartStatistics
    // adds another one.
    ASSERT_TRUE(WaitUntil([&] { return started.load(); }, 10000));
    EXPECT_EQ(network->StartStatistics(5), 1);
    stop.store(true);
    writer.join();
    EXPECT_EQ(network->Quit(), 1);
    EXPECT_EQ(::access("log/Netwok_Statistics_5.log", F_OK), 0);
}

std::atomic<CConnection*> g_made{nullptr};

// Stands in for the real connect: it builds a connection object with -1 in place of a descriptor,
// so nothing has to listen on the port. The pointer is kept in g_made for the test to compare with
// what the task receives.
CConnection* AnsweringConnect(const char* ip, u16 port, PacketHeaderParser* parser)
{
    CConnection* connection =
        CConnectionFactory::Get()->CreateConnection(CConnection::BLOCK_MODE, -1, ip, port, parser);
    g_made.store(connection);
    return connection;
}

// Holds references to the test's local variables, so the test must not leave their scope before
// the task has run.
class RecordingTask : public ReconnectCallbackTask
{
public:
    RecordingTask(std::atomic<bool>& ran, std::thread::id& thread, CConnection*& seen)
        : ran_(ran), thread_(thread), seen_(seen)
    {
    }
    Task* Run() override
    {
        thread_ = std::this_thread::get_id();
        seen_ = connection();
        // Stored last on purpose: the other two fields are plain variables, and the test reads
        // them only after it has seen this atomic flag, which makes those writes visible to it.
        ran_.store(true);
        return nullptr;
    }

private:
    std::atomic<bool>& ran_;
    std::thread::id& thread_;
    CConnection*& seen_;
};

TEST(FrameworkThreadsTest, ReconnectTaskRunsOnAPoolUnit)
{
    ZOLT_FRAMEWORK_TEST_IN_OWN_PROCESS();
    // The task pool is set up directly, without CNetwork::Start, and ProcessReconnect is called by
    // hand below, so the test controls when the request is taken up.
    TaskProcessor::Get()->Init();
    CConnectionMgr::Get()->SetConnectFunction(&AnsweringConnect);
    std::atomic<bool> ran{false};
    std::thread::id thread;
    CConnection* seen = nullptr;
    CConnectionMgr::Get()->RequestReconnect("127.0.0.1", 4100, Parser(), new RecordingTask(ran, thread, seen));
    CConnectionMgr::Get()->ProcessReconnect();
    EXPECT_EQ(CConnectionMgr::Get()->GetReconnectRequestCount(), 0u);
    ASSERT_TRUE(WaitUntil([&] { return ran.load(); }, 10000));
    // A different thread id shows that the callback did not run inside ProcessReconnect on the
    // calling thread.
    EXPECT_NE(thread, std::this_thread::get_id());
    EXPECT_EQ(seen, g_made.load());
    // Converted to a string so that the characters are compared and not the pointers.
    EXPECT_EQ(std::string(seen->GetIp()), "127.0.0.1");
    EXPECT_EQ(seen->GetPortNo(), 4100);
    // The test destroys this connection itself, and only after the last check that reads from it.
    CConnectionFactory::Get()->DestroyConnection(seen);
    CConnectionMgr::Get()->SetConnectFunction(nullptr);
}

}  // namespace
