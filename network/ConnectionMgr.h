#pragma once

#include <atomic>

#include "foundation/ConcurrentQueue.h"
#include "foundation/Containers.h"
#include "foundation/IndexedVector.h"
#include "foundation/Singleton.h"
#include "foundation/Thread.h"
#include "foundation/Types.h"
#include "network/DestroyReadyConnectionSetProcessor.h"
#include "network/PacketHeader.h"

class CConnection;
class CSession;
class ReconnectCallbackTask;
struct ReconnectParam;

// Owns the framework's connections: checks heartbeats, retries reconnects, deletes disconnected
// sessions, and runs the destroy ring (it starts each batch and is its last stage, freeing a
// connection once its session is gone).
class CConnectionMgr : public CSingleton<CConnectionMgr>,
                       public CThread,
                       public DestroyReadyConnectionSetProcessor
{
public:
    // A reconnect makes a try on the 1st, 1001st, 2001st ... pass and is given up after this.
    enum
    {
        kReconnectTryInterval = 1000,
        kReconnectMaxTries = 30000,
    };

    // The connect attempt of a reconnect.
    typedef CConnection* (*ConnectFunction)(const char* ip, u16 port, PacketHeaderParser* parser);

    CConnectionMgr();
    ~CConnectionMgr() override;

    void WorkLoop() override;
    // Under the active list's lock frees every active connection and clears the list.
    virtual void Cleanup();
    // The last ring stage: the session's OnDisconnect, then the connection waits to be freed.
    void ProcessDestroyReadyConnection(CConnection& connection) override;
    // Releases the sets.
    void PostProcess(bc::vector<DestroyReadyConnectionSet*>& sets) override;

    int Init(u32 reserved, u32 heartbeatTimeoutMs);

    // A new non-blocking connection, registered with the sender and in the active list; null
    // when the factory fails.
    CConnection* CreateNonBlockConnection(int socket, const char* ip, u16 port, PacketHeaderParser* parser);
    // A blocking connection, registered nowhere: it belongs to the caller.
    CConnection* CreateBlockConnection(int socket, const char* ip, u16 port, PacketHeaderParser* parser);

    // Only through CConnectionDestroyDirector.
    void RequestDestroyConnection(CConnection* connection) { destroy_requests_.Push(connection); }

    // Registers with the sender first and then inserts into the active list, so the sender's
    // registration is queued before anything can find the connection and destroy it.
    void RegisterConnection(CConnection* connection);
    bool InsertActiveConnection(CConnection* connection);
    bool EraseFromActiveConnectionList(u32 id);
    void FreeConnection(CConnection* connection);
    bool IsHeartBeatChecking() const { return heartbeat_timeout_.load() != 0; }

    // Queues a reconnect; the request owns the task until the task is handed to the task pool
    // (a request given up deletes it).
    void RequestReconnect(const char* ip, u16 port, PacketHeaderParser* parser, ReconnectCallbackTask* task);
    // Queues the session for deletion once no accessor holds it.
    void RequestCleanDisconnectedSession(CSession* session) { sessions_to_clean_.Push(session); }

    // One pass of the thread, and its steps.
    void ProcessOnePass();
    void ProcessPreDestroy();
    void CheckHeartBeat(u32 currentTick);
    void FreeDestroyReadyConnections();
    void ProcessReconnect();
    void ProcessCleanDisconnectedSession();

    // Test seam: the connect attempt of reconnects; null restores CNetwork::Connect.
    void SetConnectFunction(ConnectFunction connect);

    // Inspection, for tests.
    bool IsActive(u32 connectionId) const;
    std::size_t GetDestroyReadyCount() const { return destroy_ready_.size(); }
    std::size_t GetReconnectRequestCount() const { return reconnects_.Size(); }
    std::size_t GetSessionsToCleanCount() const { return sessions_to_clean_.Size(); }
    u32 GetReserved() const { return reserved_; }

private:
    CIndexedVectorWithLock<u32, CConnection*> active_;
    u32 reserved_;
    bc::vector<CConnection*> destroy_ready_;
    CDualQueue<CConnection*> destroy_requests_;
    std::atomic<u32> heartbeat_timeout_;
    bc::vector<CConnection*> kept_;
    ConcurrentQueue<ReconnectParam*> reconnects_;
    ConcurrentQueue<CSession*> sessions_to_clean_;
    std::atomic<ConnectFunction> connect_;
};
