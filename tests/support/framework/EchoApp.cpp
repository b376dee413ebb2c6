/*
 * Provides an echo application for framework tests: sessions that count their life events and
 * handlers that send packets back to their sender. MakeContext wraps an incoming packet in an
 * EchoContext, Handle receives that context, and EchoBack takes the packet block over at the end.
 * The counters are atomics shared by the whole process, so they hold running totals and a test
 * that needs its own share has to compare values. RegisterTestHandlers has to run before packets
 * can reach the handlers.
 */
#include "support/framework/EchoApp.h"

#include <mutex>

#include "foundation/Memory.h"
#include "foundation/Thread.h"
#include "foundation/TimeManager.h"
#include "network/Connection.h"
#include "network/ConnectionMgr.h"
#include "network/NetworkCommonDirector.h"
#include "network/PacketHandlerManager.h"

namespace framework {

SessionCounters& Counters()
{
    // A function-local static is built on first use, even when several threads arrive at once, so
    // no start-up order has to be kept.
    static SessionCounters counters;
    return counters;
}

EchoSession::EchoSession(CConnection* connection) : CSession(connection)
{
    ++Counters().created;
}

EchoSession::~EchoSession()
{
    ++Counters().deleted;
}

void EchoSession::OnDisconnect()
{
    ++disconnect_calls_;
    ++Counters().disconnected;
    // The hand-over comes last because the manager may delete the session from here on; no member
    // may be touched after it.
    CConnectionMgr::Get()->RequestCleanDisconnectedSession(this);
}

RecordingSession::RecordingSession(CConnection* connection, bool handOverOnDisconnect,
                                   std::atomic<int>* disconnects, std::atomic<bool>* deleted)
    : CSession(connection), hand_over_(handOverOnDisconnect), disconnects_(disconnects), deleted_(deleted)
{
}

RecordingSession::~RecordingSession()
{
    if (deleted_ != nullptr)
        deleted_->store(true);
}

void RecordingSession::OnDisconnect()
{
    if (disconnects_ != nullptr)
        ++*disconnects_;
    // Without the flag this method leaves the session alone, so a test can look at it after the
    // notification.
    if (hand_over_)
        CConnectionMgr::Get()->RequestCleanDisconnectedSession(this);
}

void EchoBack(CSession& session, PacketHeader* packet)
{
    // Both ways out consume the packet: a dead connection frees it here, a live one passes it to
    // Send. The caller must not use or free it afterwards.
    if (!session.IsConnectionAlive())
    {
        FreeMemory(packet);
        return;
    }
    CNetworkCommonDirector::Send(session.GetConnection(), packet);
}

namespace {

// Holds the packet until the handler has sent it back.
class EchoContext : public PacketContext
{
public:
    EchoContext(PacketHeader* packet, CSession& session) : packet(packet), session(session) {}
    ~EchoContext() override { FreeMemory(packet); }

    PacketHeader* Take()
    {
        // Clearing the member gives up ownership, so the destructor cannot free a block that
        // EchoBack has already consumed. A second call returns null.
        PacketHeader* p = packet;
        packet = nullptr;
        return p;
    }

    PacketHeader* packet;
    // Only a reference: the context does not own the session, which has to outlive it.
    CSession& session;
};

class EchoHandlerBase : public CPacketHandler
{
public:
    using CPacketHandler::CPacketHandler;
    PacketContext* MakeContext(PacketHeader* packet, CSession& session) override
    {
        return new EchoContext(packet, session);
    }

protected:
    static void Echo(SharedObj<PacketContext>& context)
    {
        // The cast holds because the handlers here inherit MakeContext, which creates nothing but
        // EchoContext.
        EchoContext* echo = static_cast<EchoContext*>(context.Get());
        // Every handled packet counts as a sign of life.
        echo->session.HeartBeatReceived(CTimeManager::Get()->GetTick());
        EchoBack(echo->session, echo->Take());
    }
};

class EchoHandler : public EchoHandlerBase
{
public:
    EchoHandler() : EchoHandlerBase(kEchoCategory, kEchoCommand) {}
    void Handle(SharedObj<PacketContext> context) override
    {
        ++Counters().handled;
        Echo(context);
    }
};

class HeartbeatHandler : public EchoHandlerBase
{
public:
    HeartbeatHandler() : EchoHandlerBase(kEchoCategory, kHeartbeatCommand) {}
    void Handle(SharedObj<PacketContext> context) override { Echo(context); }
};

// Holds the packet-handling thread until the tick clock has moved on by at least 2 ms, so that
// the dispatch counts as slow.
class SlowHandler : public EchoHandlerBase
{
public:
    SlowHandler() : EchoHandlerBase(kEchoCategory, kSlowCommand) {}
    void Handle(SharedObj<PacketContext> context) override
    {
        const unsigned start = CTimeManager::Get()->GetTick();
        // Ticks are whole steps, so a difference of 3 is needed for 2 full ms: a start at 10.9
        // reads 10, and the clock reads 13 only 2.1 ms later. The cap of 1000 rounds ends the wait
        // if the clock stands still.
        for (int i = 0; i < 1000 && CTimeManager::Get()->GetTick() - start < 3; ++i)
            Sleep(1);
        ++Counters().slow_handled;
        Echo(context);
    }
};

class CategoryHandler : public EchoHandlerBase
{
public:
    CategoryHandler() : EchoHandlerBase(kCategoryWide, 0) {}
    void Handle(SharedObj<PacketContext> context) override
    {
        ++Counters().category_handled;
        Echo(context);
    }
};

}  // namespace

void RegisterTestHandlers()
{
    static std::once_flag once;
    // Each test may call this; later calls do nothing, and a concurrent caller waits until the
    // first has registered all the handlers.
    std::call_once(once, [] {
        CPacketHandlerManager* manager = CPacketHandlerManager::Get();
        manager->RegisterPacketHandler(new EchoHandler());
        manager->RegisterPacketHandler(new SlowHandler());
        manager->RegisterPacketHandler(new HeartbeatHandler());
        manager->RegisterCategoryPacketHandler(new CategoryHandler());
    });
}

}  // namespace framework
