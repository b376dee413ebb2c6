#pragma once

#include "foundation/ConcurrentQueue.h"
#include "foundation/IndexedVector.h"
#include "foundation/Singleton.h"
#include "foundation/Thread.h"
#include "foundation/Types.h"
#include "network/DestroyReadyConnectionSetProcessor.h"

class CConnection;

// The framework's sender thread: writes the send queues of all non-blocking connections as far as
// each socket takes them, and is the first stage of the destroy ring.
class CNetworkSender : public CThread,
                       public CSingleton<CNetworkSender>,
                       public DestroyReadyConnectionSetProcessor
{
public:
    CNetworkSender();
    ~CNetworkSender() override;

    void WorkLoop() override;
    void ProcessDestroyReadyConnection(CConnection& connection) override;
    // Hands the sets to the packet-handling processor's stage.
    void PostProcess(bc::vector<DestroyReadyConnectionSet*>& sets) override;

    // Any thread: the connection joins the active list on the next pass.
    void RegisterConnection(CConnection* connection) { new_connections_.Push(connection); }
    // Sender thread only.
    void UnregisterConnection(CConnection* connection);

    // One write that never raises SIGPIPE: the bytes written when more than 0; 0 when nothing
    // was written and the error is try-again or interrupted; -1 on any other error.
    static int RawSend(int socket, const void* data, u32 length);

    void Quit() { Terminate(); }

    // One pass of the thread: new connections, every connection's queue, the destroy stage.
    void ProcessOnePass();
    // Writes one connection's queue; false when its socket failed.
    bool ProcessSendRequestList(CConnection* connection);

    // Inspection, for tests: whether the connection is in the active list.
    bool IsActive(u32 connectionId) const;

protected:
    void BeforeDestroyReadyConnections() override { MoveNewConnections(); }

private:
    void MoveNewConnections();

    CIndexedVector<u32, CConnection*> active_;
    CDualQueue<CConnection*> new_connections_;
};
