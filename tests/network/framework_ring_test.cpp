/*
 * Follows connections through their destruction, stage by stage: from the manager to the sender,
 * to the packet processor and back to the manager, which notifies the session and later frees
 * everything. The tests call each stage's pass by hand, so they can stop between two stages and
 * look at the lists, the socket and the count of free connections. One test runs the full path for
 * every way a destruction can start; others delete the session early, register late or clean up
 * halfway. The last tests cover the heartbeat limit and the repeated connect attempts of the
 * manager.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "FrameworkTestSupport.h"
#include "network/ConnectionDestroyDirector.h"
#include "network/ConnectionMgr.h"
#include "network/Network.h"
#include "network/NetworkCommonDirector.h"
#include "network/NetworkSender.h"
#include "network/PacketHandleProcessor.h"
#include "network/RecvDirector.h"
#include "network/ReconnectParam.h"
#include "network/Session.h"
#include "support/framework/OwnProcess.h"
#include "support/framework/EchoApp.h"

using namespace frameworktest;

namespace {

CConnectionMgr* Manager()
{
    return CConnectionMgr::Get();
}
CNetworkSender* Sender()
{
    return CNetworkSender::Get();
}
PacketHandleProcessor* Processor()
{
    return PacketHandleProcessor::Get();
}

// Makes sessions that record their notifications and wait to be handed over by the test.
class RecordingFactory : public CSessionCreateInterface
{
public:
    CSession* CreateSession(CConnection* connection) override
    {
        // Stands for an application that cannot make a session; registration must then get rid of
        // the connection itself.
        if (fail)
            return nullptr;
        // With false the session does not hand itself over when notified, so a test can hold the
        // ring at that point until it requests the cleanup.
        last = new framework::RecordingSession(connection, false, &disconnects, &deleted);
        return last;
    }
    bool fail = false;
    CSession* last = nullptr;
    std::atomic<int> disconnects{0};
    std::atomic<bool> deleted{false};
};

// An accepted client registered with the framework and brought into every thread's list.
class RingFixture
{
public:
    RingFixture()
    {
        // Must be read before registering, which takes a connection out of the free ones. Tests
        // compare with it at the end.
        free_before = FreeConnections();
        EXPECT_TRUE(CNetwork::Get()->RegisterAcceptedClient(pair.fds[0], "127.0.0.1", 9, &factory, Parser()));
        session = factory.last;
        connection = session->GetConnection();
        // Id and descriptor are copied because the tests still ask about them after the connection
        // has been freed.
        id = connection->GetConnectionID();
        fd = pair.fds[0];
        // Registration puts the connection into the manager's list at once, but the sender and the
        // packet processor take it in only on their own passes. Processor lookups accept this id
        // too, as a session shares its connection's number.
        Sender()->ProcessOnePass();
        Processor()->ProcessPacket();
        EXPECT_TRUE(Manager()->IsActive(id));
        EXPECT_TRUE(Sender()->IsActive(id));
        EXPECT_TRUE(Processor()->IsAlive(id));
    }

    SocketPair pair;
    RecordingFactory factory;
    CSession* session = nullptr;
    CConnection* connection = nullptr;
    u32 id = 0;
    int fd = -1;
    size_t free_before = 0;
};

// One way a destruction starts; some start it on a stage's own pass.
struct Start
{
    std::string name;
    std::function<void(RingFixture&)> run;
    // True if the start already runs a sender pass that drops the connection, so it is missing
    // there before the manager's first pass.
    bool sender_dropped_at_once;
};

std::vector<Start> Starts()
{
    return {
        {"peer close",
         [](RingFixture& f) {
             f.pair.ClosePeer();
             CRecvBuffer& buffer = f.connection->GetRecvBuffer();
             const ssize_t n = ::recv(f.fd, buffer.GetDataRecvPtr(), static_cast<size_t>(buffer.GetAvailableSize()), 0);
             ASSERT_EQ(n, 0);
             // The parser only reports the close with -1. The caller has to request the
             // disconnect, as an application's receive loop would.
             if (CRecvDirector::ProcessNonBlockRecvDataParsing(f.connection, static_cast<int>(n)) == -1)
                 f.session->Disconnect();
         },
         false},
        {"fatal header",
         [](RingFixture& f) {
             std::vector<uint8_t> frame = framework::MakeSizedFrame(1, 1, 100, 1);
             // 10 is smaller than the 53-byte header. Here the parser ends the connection itself
             // and returns 0, so this entry makes no Disconnect call.
             framework::SetFrameSize(frame.data(), 10);
             ASSERT_EQ(::write(f.pair.fds[1], frame.data(), frame.size()), 100);
             CRecvBuffer& buffer = f.connection->GetRecvBuffer();
             const ssize_t n = ::recv(f.fd, buffer.GetDataRecvPtr(), static_cast<size_t>(buffer.GetAvailableSize()), 0);
             EXPECT_EQ(CRecvDirector::ProcessNonBlockRecvDataParsing(f.connection, static_cast<int>(n)), 0);
         },
         false},
        {"write error",
         [](RingFixture& f) {
             f.pair.ClosePeer();
             // SendData only queues the block. The write, and with it the error from the closed
             // peer, happens in the sender pass on the next line.
             f.session->SendData(Block(framework::MakeSizedFrame(1, 1, 500, 2)), 500);
             Sender()->ProcessOnePass();
         },
         true},
        {"heartbeat",
         [](RingFixture& f) {
             Manager()->Init(0, 500);
             // The limit is 500 ms: 499 ms of silence are allowed, exactly 500 are not.
             Manager()->CheckHeartBeat(f.connection->GetHeartBeatReceivedTick() + 499);
             EXPECT_FALSE(f.connection->IsDestroyed());
             Manager()->CheckHeartBeat(f.connection->GetHeartBeatReceivedTick() + 500);
             // The manager is shared with the table's later entries, so the limit is taken away
             // again.
             Manager()->Init(0, 0);
         },
         false},
        {"Disconnect",
         [](RingFixture& f) {
             f.session->Disconnect();
             // The second call must find the destruction already requested; the test later counts
             // a single notification.
             f.session->Disconnect();
         },
         false},
        {"no handler",
         [](RingFixture& f) {
             f.session->PushRecvPacket(Block(framework::MakeSizedFrame(framework::kUnhandledCategory, 1, 60, 3)));
             f.session->PushRecvPacket(Block(framework::MakeSizedFrame(framework::kUnhandledCategory, 2, 60, 4)));
             Processor()->ProcessPacket();
             Processor()->ProcessPacket();  // the second finds no handler either; no second request
         },
         false},
        {"two threads at once",
         [](RingFixture& f) {
             std::atomic<int> ready{0};
             auto request = [&] {
                 ++ready;
                 // Holds each thread until both have arrived, so that the two requests overlap as
                 // closely as possible. The bound on the loop keeps a thread from spinning forever
                 // if the other is late.
                 for (int i = 0; i < 100000 && ready.load() < 2; ++i)
                     std::this_thread::yield();
                 CNetworkCommonDirector::Disconnect(f.connection);
             };
             std::thread a(request), b(request);
             a.join();
             b.join();
         },
         false},
    };
}

TEST(FrameworkRingTest, EveryStartPassesEachStageOnceInOrder)
{
    ZOLT_FRAMEWORK_TEST_IN_OWN_PROCESS();
    // All entries run in one process on the same manager, sender and processor, so each must leave
    // nothing behind for the next.
    for (const Start& start : Starts())
    {
        SCOPED_TRACE(start.name);
        RingFixture f;
        start.run(f);
        ASSERT_TRUE(f.connection->IsDestroyed());
        // From the request on, the session no longer exposes its connection: address and port read
        // as empty although the connection object still exists.
        EXPECT_FALSE(f.session->IsConnectionAlive());
        EXPECT_STREQ(f.session->GetIp(), "0.0.0.0");
        EXPECT_EQ(f.session->GetPortNo(), 0);
        // The socket is shut down, not closed: its number stays taken.
        EXPECT_TRUE(IsOpen(f.fd));

        // Manager: the batch leaves the active list and goes to the sender.
        Manager()->ProcessOnePass();
        EXPECT_FALSE(Manager()->IsActive(f.id));
        EXPECT_EQ(Sender()->IsActive(f.id), !start.sender_dropped_at_once);
        EXPECT_TRUE(Processor()->IsAlive(f.id));
        // Sender stage.
        Sender()->ProcessOnePass();
        EXPECT_FALSE(Sender()->IsActive(f.id));
        EXPECT_TRUE(Processor()->IsAlive(f.id));
        EXPECT_EQ(f.factory.disconnects.load(), 0);
        // Packet-handling stage.
        Processor()->ProcessPacket();
        EXPECT_FALSE(Processor()->IsAlive(f.id));
        EXPECT_EQ(f.factory.disconnects.load(), 0);
        // Manager stage: notified once, waiting for its session.
        Manager()->ProcessOnePass();
        EXPECT_EQ(f.factory.disconnects.load(), 1);
        EXPECT_EQ(Manager()->GetDestroyReadyCount(), 1u);

        // An accessor holds the session, and with it the connection.
        f.session->IncreaseAccessorCount();
        Manager()->RequestCleanDisconnectedSession(f.session);
        // Three full rounds, more than the ring needs without an accessor, show that the wait does
        // not run out after some passes.
        for (int i = 0; i < 3; ++i)
        {
            Manager()->ProcessOnePass();
            Sender()->ProcessOnePass();
            Processor()->ProcessPacket();
        }
        EXPECT_FALSE(f.factory.deleted.load());
        EXPECT_EQ(Manager()->GetDestroyReadyCount(), 1u);
        EXPECT_TRUE(IsOpen(f.fd));

        f.session->DecreaseAccessorCount();
        Manager()->ProcessOnePass();  // deletes the session (after the free step)
        EXPECT_TRUE(f.factory.deleted.load());
        EXPECT_EQ(Manager()->GetDestroyReadyCount(), 1u);
        // Within a pass the free step comes before the deletion of sessions. The connection whose
        // session went in the previous pass is therefore found free only now.
        Manager()->ProcessOnePass();  // frees the connection
        EXPECT_EQ(Manager()->GetDestroyReadyCount(), 0u);
        // The descriptor is closed together with the connection, not earlier.
        EXPECT_FALSE(IsOpen(f.fd));
        EXPECT_EQ(FreeConnections(), f.free_before);
        EXPECT_EQ(f.factory.disconnects.load(), 1);
    }
}

// One full trip: the first manager pass sends the batch off, the last one takes it back and
// notifies the sessions.
void RunRing()
{
    Manager()->ProcessOnePass();
    Sender()->ProcessOnePass();
    Processor()->ProcessPacket();
    Manager()->ProcessOnePass();
}

TEST(FrameworkRingTest, ConnectionWithoutSessionIsFreedWhenTheRingEnds)
{
    ZOLT_FRAMEWORK_TEST_IN_OWN_PROCESS();
    SocketPair pair;
    RecordingFactory factory;
    factory.fail = true;
    const size_t freeBefore = FreeConnections();
    EXPECT_FALSE(CNetwork::Get()->RegisterAcceptedClient(pair.fds[0], "127.0.0.1", 9, &factory, Parser()));
    // The failed registration does not free the connection on the spot. It is already on its way
    // through the ring, so one is still missing from the free ones.
    EXPECT_EQ(FreeConnections(), freeBefore - 1);
    // No session has to be waited for, so the manager pass that ends the trip frees the connection
    // right away.
    RunRing();
    EXPECT_EQ(FreeConnections(), freeBefore);
    EXPECT_FALSE(IsOpen(pair.fds[0]));
}

TEST(FrameworkRingTest, SessionDeletedBeforeTheManagerStageIsFreedInThatPass)
{
    ZOLT_FRAMEWORK_TEST_IN_OWN_PROCESS();
    RingFixture f;
    f.session->Disconnect();
    Manager()->ProcessOnePass();
    Sender()->ProcessOnePass();
    Processor()->ProcessPacket();
    // The packet processor has let go of the session in the pass before, so nothing in the ring
    // uses the pointer any more.
    delete f.session;  // gone before the manager's stage: no notification reaches it
    Manager()->ProcessOnePass();
    EXPECT_EQ(f.factory.disconnects.load(), 0);
    EXPECT_EQ(Manager()->GetDestroyReadyCount(), 0u);
    EXPECT_EQ(FreeConnections(), f.free_before);
}

// A destroy set that passed a stage before the registration reached it: the stage must not add
// the connection (or session) afterwards.
TEST(FrameworkRingTest, StagesNeverAddWhatIsBeingDestroyed)
{
    ZOLT_FRAMEWORK_TEST_IN_OWN_PROCESS();
    const size_t freeBefore = FreeConnections();
    CConnection* connection =
        CConnectionFactory::Get()->CreateConnection(CConnection::NON_BLOCK_MODE, -1, "127.0.0.1", 1, Parser());
    std::atomic<bool> deleted{false};
    CSession* session = new framework::RecordingSession(connection, true, nullptr, &deleted);
    // Registers with the manager only. The sender and the processor are added by hand further
    // down, each after the destroy set has gone past.
    Manager()->InsertActiveConnection(connection);
    CConnectionDestroyDirector::RequestDestroyConnection(connection);
    // Runs just the step that passes the requested batch on to the sender, not a whole manager
    // pass.
    Manager()->ProcessPreDestroy();
    Sender()->ProcessDestroyReadyConnectionSetVector();  // the set passes the sender first
    Sender()->RegisterConnection(connection);
    // This pass works off the late registration. An entry added now would stay for good, because
    // the set that should remove it has already passed and the connection would be freed
    // underneath.
    Sender()->ProcessOnePass();
    EXPECT_FALSE(Sender()->IsActive(connection->GetConnectionID()));
    Processor()->ProcessDestroyReadyConnectionSetVector();
    // The same race for the processor, with the session in place of the connection.
    Processor()->AddNewSession(*session);
    Processor()->ProcessPacket();
    EXPECT_FALSE(Processor()->IsAlive(session->GetSessionId()));
    Manager()->ProcessOnePass();  // notified; the session hands itself over and is deleted
    Manager()->ProcessOnePass();
    EXPECT_TRUE(deleted.load());
    EXPECT_EQ(FreeConnections(), freeBefore);
}

TEST(FrameworkRingTest, CleanupFreesActiveConnectionsButNotThoseInTheRing)
{
    ZOLT_FRAMEWORK_TEST_IN_OWN_PROCESS();
    // The order matters for the counts: inRing is made first, so its free_before is taken with
    // neither connection in use.
    RingFixture inRing;
    RingFixture active;
    inRing.session->Disconnect();
    Manager()->ProcessOnePass();  // out of the active list, on its way through the ring
    Sender()->ProcessOnePass();
    Processor()->ProcessPacket();
    // Cleanup frees the connection directly, without a trip through the ring, so any list still
    // holding it would be left with a dangling pointer.
    Sender()->UnregisterConnection(active.connection);  // the other lists let go of it first
    Processor()->ProcessDestroyReadyConnection(*active.connection);
    delete active.session;
    Manager()->Cleanup();
    EXPECT_FALSE(Manager()->IsActive(active.id));
    EXPECT_FALSE(IsOpen(active.fd));
    // One connection is still out: the one in the ring, which Cleanup must leave alone because the
    // ring goes on to use it.
    EXPECT_EQ(FreeConnections(), inRing.free_before - 1);
    // The interrupted trip ends normally: notification here, then the cleanup request, one pass to
    // delete the session and one to free the connection.
    Manager()->ProcessOnePass();
    EXPECT_EQ(inRing.factory.disconnects.load(), 1);
    Manager()->RequestCleanDisconnectedSession(inRing.session);
    Manager()->ProcessOnePass();
    Manager()->ProcessOnePass();
    EXPECT_EQ(FreeConnections(), inRing.free_before);
}

TEST(FrameworkManagerTest, HeartbeatZeroNeverFiresAndTFiresAcrossTheWrap)
{
    ZOLT_FRAMEWORK_TEST_IN_OWN_PROCESS();
    RingFixture f;
    Manager()->Init(0, 0);
    EXPECT_FALSE(Manager()->IsHeartBeatChecking());
    // The largest distance that is still positive as a signed 32-bit number. With a limit of 0
    // even that silence ends nothing.
    Manager()->CheckHeartBeat(f.connection->GetHeartBeatReceivedTick() + 0x7FFFFFFFu);
    Manager()->ProcessOnePass();
    EXPECT_FALSE(f.connection->IsDestroyed());

    Manager()->Init(3, 1000);
    EXPECT_EQ(Manager()->GetReserved(), 3u);
    // A heartbeat (or a new connection) stored after the sweep read its tick is ahead of it,
    // here across the wrap: fresh, not four billion milliseconds silent.
    f.session->HeartBeatReceived(2u);
    // The sweep's tick is 4 behind the heartbeat: 0xFFFFFFFE - 2 gives 0xFFFFFFFC, which is -4
    // when read as signed but almost 2^32 when not. The sweep at 1 is behind by 1.
    Manager()->CheckHeartBeat(0xFFFFFFFEu);
    Manager()->CheckHeartBeat(1u);
    EXPECT_FALSE(f.connection->IsDestroyed());
    f.session->HeartBeatReceived(0xFFFFFF00u);
    // 0xFFFFFF00 lies 256 below the wrap, so the sum becomes 743. Subtracting the stored tick
    // still gives 999, one short of the limit.
    Manager()->CheckHeartBeat(0xFFFFFF00u + 999u);  // wraps past 0
    EXPECT_FALSE(f.connection->IsDestroyed());
    Manager()->CheckHeartBeat(0xFFFFFF00u + 1000u);
    EXPECT_TRUE(f.connection->IsDestroyed());
    // Switched off before the ring runs, so the remaining passes are not judged by the 1000 ms
    // limit.
    Manager()->Init(0, 0);
    RunRing();
    Manager()->RequestCleanDisconnectedSession(f.session);
    Manager()->ProcessOnePass();
    Manager()->ProcessOnePass();
    EXPECT_EQ(FreeConnections(), f.free_before);
}

std::vector<int> g_attempts;
// Number of the current ProcessReconnect call, counted by the test so that each attempt can be
// dated.
int g_pass = 0;

// Takes the place of the real connect: it notes the pass, checks that the requested address
// arrives unchanged and refuses by returning null.
CConnection* RefusingConnect(const char* ip, u16 port, PacketHeaderParser*)
{
    EXPECT_STREQ(ip, "127.0.0.1");
    EXPECT_EQ(port, 4000);
    g_attempts.push_back(g_pass);
    return nullptr;
}

// Its deletion is the only thing observed. The manager owns the task after RequestReconnect and
// must delete it when it gives up.
class FlagTask : public ReconnectCallbackTask
{
public:
    explicit FlagTask(bool* deleted) : deleted_(deleted) {}
    ~FlagTask() override { *deleted_ = true; }
    Task* Run() override { return nullptr; }

private:
    bool* deleted_;
};

TEST(FrameworkManagerTest, ReconnectTriesEveryThousandPassesThenGivesUp)
{
    ZOLT_FRAMEWORK_TEST_IN_OWN_PROCESS();
    Manager()->SetConnectFunction(&RefusingConnect);
    bool taskDeleted = false;
    Manager()->RequestReconnect("127.0.0.1", 4000, Parser(), new FlagTask(&taskDeleted));
    for (g_pass = 1; g_pass <= 30000; ++g_pass)
        Manager()->ProcessReconnect();
    EXPECT_EQ(Manager()->GetReconnectRequestCount(), 1u);
    // The loop leaves g_pass at 30001, a pass on which the next attempt would fall due. An attempt
    // made here would be recorded and break the comparison below; the request is dropped instead.
    Manager()->ProcessReconnect();  // pass 30001
    EXPECT_EQ(Manager()->GetReconnectRequestCount(), 0u);
    EXPECT_TRUE(taskDeleted);
    std::vector<int> expected;
    // Passes 1, 1001, 2001 and so on up to 29001, which makes 30 attempts.
    for (int p = 1; p <= 29001; p += 1000)
        expected.push_back(p);
    EXPECT_EQ(g_attempts, expected);
    Manager()->SetConnectFunction(nullptr);
}

TEST(FrameworkManagerTest, WithoutSeamConnectMakesNothing)
{
    ZOLT_FRAMEWORK_TEST_IN_OWN_PROCESS();
    // No connect function has been set in this process, and both modes must answer null.
    EXPECT_EQ(CNetwork::Get()->Connect("127.0.0.1", 1, Parser()), nullptr);
    EXPECT_EQ(CNetwork::Get()->ConnectBlockMode("127.0.0.1", 1, Parser()), nullptr);
}

}  // namespace
