/*
 * Drains the send queues of non-blocking connections from one thread. Each pass takes in newly
 * registered connections, writes each active queue until it is empty or the socket takes no more,
 * and then runs this stage of the destroy ring; a 1 ms sleep separates the passes. Connections
 * enter through a queue open to other threads, while active_ belongs to the sender thread. A
 * connection whose socket failed leaves active_ first and then gets a destroy request.
 */
#include "network/NetworkSender.h"

#include <cerrno>
#include <sys/socket.h>

#include "foundation/Memory.h"
#include "foundation/TraceLog.h"
#include "network/Connection.h"
#include "network/ConnectionDestroyDirector.h"
#include "network/NetworkCommonDirector.h"
#include "network/NetworkLogs.h"
#include "network/PacketHandleProcessor.h"
#include "network/SendRequest.h"

CNetworkSender::CNetworkSender()
{
    CSingleton<CGlobalGeneralPool<SendRequest, 64, 32>>::Get();
    PacketHandleProcessor::Get();
}

// Terminate comes in this body because WorkLoop uses active_ and new_connections_, which are
// destroyed right after it.
CNetworkSender::~CNetworkSender()
{
    Terminate();
}

void CNetworkSender::WorkLoop()
{
    while (IsRunning())
    {
        ProcessOnePass();
        Sleep(1);
    }
}

void CNetworkSender::ProcessOnePass()
{
    MoveNewConnections();
    CConnection** end = active_.end();
    // The iterators stay in use after the erase in the body, so this walk depends on erase leaving
    // the other slots in place; null marks an empty slot.
    for (CConnection** it = active_.begin(); it != end; ++it)
    {
        CConnection* connection = *it;
        if (connection == nullptr)
            continue;
        if (!ProcessSendRequestList(connection))
        {
            UnregisterConnection(connection);
            CConnectionDestroyDirector::RequestDestroyConnection(connection);
        }
    }
    ProcessDestroyReadyConnectionSetVector();
}

bool CNetworkSender::ProcessSendRequestList(CConnection* connection)
{
    for (;;)
    {
        SendRequest* request = connection->PopSendRequest();
        if (request == nullptr)
            return true;
        // Nothing to write: complete at once (a zero-byte write would only ever report 0, and
        // the request would hold back every later one).
        if (request->IsEmpty())
        {
            FreeMemory(request->GetData());
            delete request;
            continue;
        }
        // One write may take only part: of 1000 bytes, a result of 600 leaves 400, and the request
        // goes back to the connection for a later pass. Returning then keeps later requests from
        // overtaking it in the byte stream.
        const int n = connection->RawSend(request->GetSendDataPosition(), request->GetSendDataLength());
        if (n > 0)
        {
            request->AddSentDataLength(static_cast<u32>(n));
            if (request->IsEmpty())
            {
                FreeMemory(request->GetData());
                delete request;
                continue;
            }
            LOG(kNetworkDebugLog) << "ProcessSendRequestList data remain : " << connection->GetIp() << ":"
                                  << connection->GetPortNo() << Done;
            connection->PushFailedSendRequest(request);
            return true;
        }
        if (n == 0)
        {
            connection->PushFailedSendRequest(request);
            return true;
        }
        // The request was popped, so it is freed here with its data; the ones still queued stay
        // with the connection.
        FreeMemory(request->GetData());
        delete request;
        return false;
    }
}

void CNetworkSender::UnregisterConnection(CConnection* connection)
{
    active_.erase(connection->GetConnectionID());
}

int CNetworkSender::RawSend(int socket, const void* data, u32 length)
{
    // The same write as the blocking mode's: bytes written, 0 to try again, -1 on a real error.
    return CNetworkCommonDirector::RawBlockSend(socket, data, length);
}

void CNetworkSender::ProcessDestroyReadyConnection(CConnection& connection)
{
    active_.erase(connection.GetConnectionID());
}

void CNetworkSender::PostProcess(bc::vector<DestroyReadyConnectionSet*>& sets)
{
    // By now this thread has dropped the connections, so the packet-handling stage can take its
    // turn.
    PacketHandleProcessor::Get()->PushDestroyReadyConnectionSetVector(sets);
}

bool CNetworkSender::IsActive(u32 connectionId) const
{
    for (const CConnection* const* it = active_.begin(); it != active_.end(); ++it)
        if (*it != nullptr && (*it)->GetConnectionID() == connectionId)
            return true;
    return false;
}

void CNetworkSender::MoveNewConnections()
{
    bc::vector<CConnection*>* batch = new_connections_.GetCurrentQueueLine();
    for (CConnection* connection : *batch)
    {
        // A connection whose destruction was requested is never added: its set may already have
        // passed this stage.
        if (connection != nullptr && !connection->IsDestroyed())
            active_.insert(connection->GetConnectionID(), connection);
    }
    batch->clear();
}
