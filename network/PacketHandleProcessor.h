#pragma once

#include "foundation/ConcurrentQueue.h"
#include "foundation/IndexedVector.h"
#include "foundation/Singleton.h"
#include "network/DestroyReadyConnectionSetProcessor.h"

class CSession;

// The packet-handling thread's work: dispatches every alive session's received packets to their
// handlers, and is the second stage of the destroy ring.
class PacketHandleProcessor : public CSingleton<PacketHandleProcessor>,
                              public DestroyReadyConnectionSetProcessor
{
public:
    PacketHandleProcessor();
    ~PacketHandleProcessor() override {}

    void ProcessDestroyReadyConnection(CConnection& connection) override;
    // Hands the sets to the connection manager's stage.
    void PostProcess(bc::vector<DestroyReadyConnectionSet*>& sets) override;

    // Any thread: the session is dispatched from the next pass on.
    void AddNewSession(CSession& session) { new_sessions_.Push(&session); }
    // One pass: new sessions, every alive session's queue, the destroy stage.
    void ProcessPacket();
    // Dispatches the session's queue until it is empty or a packet finds no handler; such a
    // packet is freed and the session disconnected.
    void ProcessSessionPacketHandler(CSession& session);

    // Inspection, for tests: whether a session of that id is alive.
    bool IsAlive(u32 sessionId) const;

protected:
    void BeforeDestroyReadyConnections() override { MoveNewSessions(); }

private:
    void MoveNewSessions();

    CDualQueue<CSession*> new_sessions_;
    CIndexedVector<u32, CSession*> alive_;
};
