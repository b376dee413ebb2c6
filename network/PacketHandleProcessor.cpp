/*
 * Runs the packet handlers of the live sessions. ProcessPacket takes in new sessions, works
 * through each session's packet queue with CPacketHandlerManager and then runs the destroy stage,
 * which drops the sessions of dying connections and passes the sets on to CConnectionMgr.
 */
#include "network/PacketHandleProcessor.h"

#include "foundation/Memory.h"
#include "foundation/Statistics.h"
#include "network/Connection.h"
#include "network/ConnectionMgr.h"
#include "network/PacketHandlerManager.h"
#include "network/Session.h"

PacketHandleProcessor::PacketHandleProcessor()
{
    CPacketHandlerManager::Get();
}

void PacketHandleProcessor::ProcessPacket()
{
    MoveNewSessions();
    CSession** end = alive_.end();
    for (CSession** it = alive_.begin(); it != end; ++it)
    {
        if (*it != nullptr)
            ProcessSessionPacketHandler(**it);
    }
    ProcessDestroyReadyConnectionSetVector();
}

void PacketHandleProcessor::ProcessSessionPacketHandler(CSession& session)
{
    PacketHeader* packet = nullptr;
    while (session.TryPopPacket(&packet))
    {
        Statistics<&PACKET_PROCESS_COUNT_PER_SECOND>::Get()->Update(0);
        PacketHeaderParser* parser = session.GetPacketHeaderParser();
        bool handled;
        {
            // Category and command are read before the handler runs, because a handled packet is
            // not touched here again; the inner block ends the timer before the failure path.
            TimeStatistics timer(parser->GetPacketCategory(packet), parser->GetPacketCommand(packet));
            handled = CPacketHandlerManager::Get()->HandlePacket(packet, session);
        }
        // A refused packet is still this loop's to free; the return leaves the session's later
        // packets unhandled.
        if (!handled)
        {
            FreeMemory(packet);
            session.Disconnect();
            return;
        }
    }
}

void PacketHandleProcessor::ProcessDestroyReadyConnection(CConnection& connection)
{
    // Entries go in under GetSessionId, so this erase finds them only if the session ID equals the
    // connection ID.
    alive_.erase(connection.GetConnectionID());
}

void PacketHandleProcessor::PostProcess(bc::vector<DestroyReadyConnectionSet*>& sets)
{
    CConnectionMgr::Get()->PushDestroyReadyConnectionSetVector(sets);
}

bool PacketHandleProcessor::IsAlive(u32 sessionId) const
{
    for (CSession* const* it = alive_.begin(); it != alive_.end(); ++it)
        if (*it != nullptr && (*it)->GetSessionId() == sessionId)
            return true;
    return false;
}

void PacketHandleProcessor::MoveNewSessions()
{
    bc::vector<CSession*>* batch = new_sessions_.GetCurrentQueueLine();
    for (CSession* session : *batch)
    {
        // A session whose connection is being destroyed is never added: its set may already
        // have passed this stage.
        if (session != nullptr && !session->GetConnection()->IsDestroyed())
            alive_.insert(session->GetSessionId(), session);
    }
    batch->clear();
}
