/*
 * Drives received packets through handler lookup, handling and the statistics fed by it, with all
 * threads' passes called by hand on the test's own thread. The fixture registers one handler for
 * an exact category and command and one for a whole category, then brings a session into the
 * packet processor's list. Tests push frames into the session and run a pass; the handlers note
 * their names in a shared list and move a simulated clock, so both the order and the measured
 * times can be compared exactly. Teardown sends the session through the destruction ring unless a
 * test has already done so.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameworkTestSupport.h"
#include "foundation/Statistics.h"
#include "foundation/TimeManager.h"
#include "foundation/TraceLog.h"
#include "network/ConnectionMgr.h"
#include "network/NetworkSender.h"
#include "network/NetworkStatistics.h"
#include "network/PacketHandleProcessor.h"
#include "network/PacketHandlerManager.h"
#include "network/Session.h"
#include "support/framework/OwnProcess.h"
#include "support/framework/EchoApp.h"

using namespace frameworktest;

namespace {

// Names of the handlers that ran, in order. It is not cleared anywhere, which works because each
// test has a process of its own.
std::vector<std::string> g_handled;

// Owns the packet block from MakeContext on: when the last shared reference to the context goes,
// the destructor frees the block.
class CountingContext : public PacketContext
{
public:
    explicit CountingContext(PacketHeader* packet) : packet_(packet) {}
    ~CountingContext() override { FreeMemory(packet_); }
    PacketHeader* packet_;
};

// Records which handler took a packet; advances the tick clock by the packet's command minus 1
// while it runs, so that the dispatch takes that many milliseconds.
class RecordingHandler : public CPacketHandler
{
public:
    RecordingHandler(const char* name, u16 category, u16 command)
        : CPacketHandler(category, command), name_(name)
    {
    }
    PacketContext* MakeContext(PacketHeader* packet, CSession&) override
    {
        const u16 command = Parser()->GetPacketCommand(packet);
        // Starts at 1, so command 1 costs no tick and command 6 costs five. The time passes here,
        // before Handle runs, and the statistics test expects it to count as processing time.
        for (u16 i = 1; i < command; ++i)
            CTimeManager::Get()->ProcessPass();
        return new CountingContext(packet);
    }
    void Handle(SharedObj<PacketContext> context) override
    {
        EXPECT_NE(context.Get(), nullptr);
        g_handled.push_back(name_);
    }

private:
    const char* name_;
};

// Keeps every statistics line instead of writing it to a file.
class CaptureTarget : public CLogTargetInterface
{
public:
    // The buffer belongs to the target once it arrives here, so its text is copied into a line
    // before the buffer is deleted.
    void WriteLog(CLogBuffer* buffer) override
    {
        lines.push_back(buffer->GetBuffer());
        delete buffer;
    }
    std::vector<std::string> lines;
};

// A constant source keeps real time out of the measurement: the milliseconds a test sees come from
// the ProcessPass calls in MakeContext.
unsigned FixedSystemTick()
{
    return 1000u;
}

class DispatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // True in the process that only launched the test. Setup, body and teardown must then all
        // return early, since connection and session stay null there.
        elsewhere_ = ::framework::InOwnProcess();
        if (elsewhere_)
            return;
        CTimeManager::SetSystemTickSource(&FixedSystemTick);
        CPacketHandlerManager* handlers = CPacketHandlerManager::Get();
        ASSERT_TRUE(handlers->RegisterPacketHandler(new RecordingHandler("exact", 10, 1)));
        ASSERT_TRUE(handlers->RegisterCategoryPacketHandler(new RecordingHandler("category", 10, 0)));
        // Both duplicates live on the stack, which is possible only because a refused handler
        // stays with its caller. The accepted ones above are handed over with new.
        RecordingHandler duplicate("duplicate", 10, 1);
        EXPECT_FALSE(handlers->RegisterPacketHandler(&duplicate));
        // Command 7 differs from the 0 registered above and is still a duplicate: category
        // handlers are told apart by category alone.
        RecordingHandler duplicateCategory("duplicate category", 10, 7);
        EXPECT_FALSE(handlers->RegisterCategoryPacketHandler(&duplicateCategory));

        connection = CConnectionMgr::Get()->CreateNonBlockConnection(pair.fds[0], "127.0.0.1", 5, Parser());
        // With true the session hands itself over for deletion once it is notified, so no test has
        // to request the cleanup.
        session = new framework::RecordingSession(connection, true, &disconnects, &deleted);
        PacketHandleProcessor::Get()->AddNewSession(*session);
        // A new session is only queued by AddNewSession; a pass has to take it into the list
        // before its packets are looked at.
        PacketHandleProcessor::Get()->ProcessPacket();
        ASSERT_TRUE(PacketHandleProcessor::Get()->IsAlive(session->GetSessionId()));
    }

    void TearDown() override
    {
        if (elsewhere_)
            return;
        // Through the ring, so that the session and the connection are freed.
        if (!deleted.load())
            session->Disconnect();
        // The first round carries the destruction through manager, sender and packet processor.
        // The manager passes of the next two notify and delete the session and free the
        // connection.
        for (int i = 0; i < 3; ++i)
        {
            CConnectionMgr::Get()->ProcessOnePass();
            CNetworkSender::Get()->ProcessOnePass();
            PacketHandleProcessor::Get()->ProcessPacket();
        }
    }

    void Push(u16 category, u16 command)
    {
        session->PushRecvPacket(Block(framework::MakeSizedFrame(category, command, 60, command)));
    }

    SocketPair pair;
    CConnection* connection = nullptr;
    CSession* session = nullptr;
    std::atomic<int> disconnects{0};
    std::atomic<bool> deleted{false};
    bool elsewhere_ = false;  // the test ran in its own process
};

TEST_F(DispatchTest, ExactBeforeCategoryAndNoHandlerDisconnectsOnce)
{
    if (elsewhere_)
        return;
    CPacketHandlerManager* handlers = CPacketHandlerManager::Get();
    EXPECT_NE(handlers->FindPacketHandler(PacketHandlerIndex(10, 1)), nullptr);
    EXPECT_EQ(handlers->FindPacketHandler(PacketHandlerIndex(10, 2)), nullptr);
    // Commands 2 and 9 have no exact handler, so both lookups fall back to the one registered for
    // category 10. FindPacketHandler above looks for the exact pair only and finds nothing for
    // command 2.
    EXPECT_EQ(handlers->GetPacketHandler(10, 2), handlers->GetPacketHandler(10, 9));
    EXPECT_EQ(handlers->GetPacketHandler(11, 1), nullptr);

    Push(10, 1);
    Push(10, 2);
    Push(11, 1);  // no handler: freed, the session disconnected, the rest waits
    Push(10, 1);
    Push(11, 2);
    PacketHandleProcessor::Get()->ProcessPacket();
    EXPECT_EQ(g_handled, std::vector<std::string>({"exact", "category"}));
    EXPECT_TRUE(connection->IsDestroyed());
    PacketHandleProcessor::Get()->ProcessPacket();  // later passes go on until the ring removes it
    // The second pass takes the waiting (10, 1) and then meets (11, 2), which again has no
    // handler. The count of one below shows that this second miss starts no second disconnect.
    EXPECT_EQ(g_handled, std::vector<std::string>({"exact", "category", "exact"}));

    for (int i = 0; i < 3; ++i)
    {
        CConnectionMgr::Get()->ProcessOnePass();
        CNetworkSender::Get()->ProcessOnePass();
        PacketHandleProcessor::Get()->ProcessPacket();
    }
    EXPECT_EQ(disconnects.load(), 1);
    EXPECT_TRUE(deleted.load());
}

TEST_F(DispatchTest, StatisticsFedPerPacketSlowOnesFromTwoMilliseconds)
{
    if (elsewhere_)
        return;
    static CaptureTarget capture;  // the log target stays installed for the rest of the process
    CLogManager::Get()->Start(&capture);
    network_statistics::CreateAll(30000);

    // Each time is the command minus 1. The four add up to 0 + 1 + 2 + 5 = 8 ms, hence the average
    // of 2 in the expected lines.
    Push(10, 1);  // 0 ms
    Push(10, 2);  // 1 ms
    Push(10, 3);  // 2 ms: slow
    Push(10, 6);  // 5 ms: slow, the maximum
    PacketHandleProcessor::Get()->ProcessPacket();
    ASSERT_EQ(g_handled.size(), 4u);

    StatisticsManager::Get()->ProcessStatisticsItems(30000);  // not past the term yet
    EXPECT_TRUE(capture.lines.empty());
    // Elapsed time adds up over calls: 30000 + 1 = 30001 is the first value beyond the 30000 ms
    // term.
    StatisticsManager::Get()->ProcessStatisticsItems(1);
    EXPECT_EQ(capture.lines,
              std::vector<std::string>({"Packet Process Count : 4",
                                        "Average packet process time within 30 seconds : 2 Max Packet Process Time : 5( 10, 6 )",
                                        "Slow Packet( 10, 3 ) : Time( 2 )", "Slow Packet( 10, 6 ) : Time( 5 )"}));

    // Flushed values restart: a second term writes only the new packet, the maximum kept.
    capture.lines.clear();
    // Takes 1 ms: the new average is 1 and no slow line appears, while the 5 ms maximum of the
    // first term is still reported.
    Push(10, 2);
    PacketHandleProcessor::Get()->ProcessPacket();
    StatisticsManager::Get()->ProcessStatisticsItems(30001);
    EXPECT_EQ(capture.lines,
              std::vector<std::string>({"Packet Process Count : 1",
                                        "Average packet process time within 30 seconds : 1 Max Packet Process Time : 5( 10, 6 )"}));
    capture.lines.clear();
    StatisticsManager::Get()->ProcessStatisticsItems(30001);
    EXPECT_TRUE(capture.lines.empty());  // nothing counted: nothing written
}

}  // namespace
