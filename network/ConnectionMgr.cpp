/*
 * Looks after connections in repeated passes of one worker loop. A destroy request leaves the
 * active list and goes to the sender as part of a set; when the set returns, its connections are
 * told of the disconnect and wait in destroy_ready_ until their sessions are destroyed, and only
 * then are freed. The same passes time out silent connections, retry reconnect requests and delete
 * sessions that nobody accesses any more.
 */
#include "network/ConnectionMgr.h"

#include "foundation/TimeManager.h"
#include "network/Connection.h"
#include "network/ConnectionDestroyDirector.h"
#include "network/ConnectionFactory.h"
#include "network/Network.h"
#include "network/NetworkSender.h"
#include "network/ReconnectParam.h"
#include "network/Session.h"

namespace {

CConnection* NetworkConnect(const char* ip, u16 port, PacketHeaderParser* parser)
{
    return CNetwork::Get()->Connect(ip, port, parser);
}

}  // namespace

CConnectionMgr::CConnectionMgr() : reserved_(0), heartbeat_timeout_(0), connect_(&NetworkConnect)
{
    // Built first, so that they outlive the manager.
    CConnectionFactory::Get();
    CNetworkSender::Get();
    CSingleton<CGlobalGeneralPool<ReconnectParam, 64, 32>>::Get();
    CSingleton<CGlobalGeneralPool<EmptyTask, 64, 32>>::Get();
    CSingleton<CGlobalGeneralPool<DestroyReadyConnectionSet, 64, 32>>::Get();
}

CConnectionMgr::~CConnectionMgr()
{
    // Has to come first: the code below changes destroy_ready_ without a lock, and so do the
    // worker's passes.
    Terminate();
    // What is left once the framework has stopped: sessions handed over, connections waiting
    // for their sessions, active connections and reconnect requests.
    CSession* session = nullptr;
    // Sessions are deleted before connections, the same order the passes keep by waiting for
    // IsSessionDestroyed.
    while (sessions_to_clean_.TryPop(session))
        delete session;
    for (CConnection* connection : destroy_ready_)
        FreeConnection(connection);
    destroy_ready_.clear();
    Cleanup();
    ReconnectParam* param = nullptr;
    while (reconnects_.TryPop(param))
    {
        delete param->task;
        delete param;
    }
}

void CConnectionMgr::WorkLoop()
{
    while (IsRunning())
    {
        ProcessOnePass();
        Sleep(1);
    }
}

int CConnectionMgr::Init(u32 reserved, u32 heartbeatTimeoutMs)
{
    reserved_ = reserved;
    heartbeat_timeout_.store(heartbeatTimeoutMs);
    return 1;
}

CConnection* CConnectionMgr::CreateNonBlockConnection(int socket, const char* ip, u16 port,
                                                      PacketHeaderParser* parser)
{
    CConnection* connection =
        CConnectionFactory::Get()->CreateConnection(CConnection::NON_BLOCK_MODE, socket, ip, port, parser);
    if (connection != nullptr)
        RegisterConnection(connection);
    return connection;
}

CConnection* CConnectionMgr::CreateBlockConnection(int socket, const char* ip, u16 port,
                                                   PacketHeaderParser* parser)
{
    // Not registered with the sender or the active list, so neither the heartbeat check nor
    // Cleanup reaches it; the caller has to see to its end.
    return CConnectionFactory::Get()->CreateConnection(CConnection::BLOCK_MODE, socket, ip, port, parser);
}

void CConnectionMgr::RegisterConnection(CConnection* connection)
{
    // The sender learns of the connection first, because once it is active a heartbeat timeout may
    // already send it down the destroy path.
    CNetworkSender::Get()->RegisterConnection(connection);
    InsertActiveConnection(connection);
}

bool CConnectionMgr::InsertActiveConnection(CConnection* connection)
{
    return active_.insert(connection->GetConnectionID(), connection);
}

bool CConnectionMgr::EraseFromActiveConnectionList(u32 id)
{
    return active_.erase(id);
}

void CConnectionMgr::FreeConnection(CConnection* connection)
{
    CConnectionFactory::Get()->DestroyConnection(connection);
}

// The request owns the task from here on: it is run with the new connection on success and deleted
// when the tries run out.
void CConnectionMgr::RequestReconnect(const char* ip, u16 port, PacketHeaderParser* parser,
                                      ReconnectCallbackTask* task)
{
    reconnects_.Push(new ReconnectParam(ip, port, task, parser));
}

// Frees the active connections directly, without the destroy passes and without OnDisconnect.
void CConnectionMgr::Cleanup()
{
    active_.Lock();
    for (CConnection** it = active_.begin(), **end = active_.end(); it != end; ++it)
    {
        if (*it != nullptr)
            FreeConnection(*it);
    }
    active_.clear();
    active_.Unlock();
}

// Pre-destroy comes before the heartbeat check, so a connection timed out in this pass is taken up
// in the next. Returned sets are handled before the freeing step, so a connection whose session is
// already destroyed goes in the same pass.
void CConnectionMgr::ProcessOnePass()
{
    ProcessPreDestroy();
    if (IsHeartBeatChecking())
        CheckHeartBeat(CTimeManager::Get()->GetTick());
    ProcessDestroyReadyConnectionSetVector();
    FreeDestroyReadyConnections();
    ProcessReconnect();
    ProcessCleanDisconnectedSession();
}

void CConnectionMgr::ProcessPreDestroy()
{
    bc::vector<CConnection*>* batch = destroy_requests_.GetCurrentQueueLine();
    if (batch->empty())
        return;
    for (CConnection* connection : *batch)
    {
        // Off the active list first, so that neither the heartbeat check nor Cleanup can reach a
        // connection about to be freed.
        EraseFromActiveConnectionList(connection->GetConnectionID());
        CConnectionDestroyDirector::ProcessPreDestroy(*connection);
    }
    // The set must be built before the batch is cleared, as it takes its connections from it.
    CNetworkSender::Get()->PushDestroyReadyConnectionSet(new DestroyReadyConnectionSet(*batch));
    batch->clear();
}

void CConnectionMgr::CheckHeartBeat(u32 currentTick)
{
    const u32 timeout = heartbeat_timeout_.load();
    // A timeout of 0 turns the check off; without this test every connection would count as
    // silent.
    if (timeout == 0)
        return;
    active_.Lock();
    for (CConnection** it = active_.begin(), **end = active_.end(); it != end; ++it)
    {
        CConnection* connection = *it;
        if (connection == nullptr)
            continue;
        // A tick stored after currentTick was read (a heartbeat on another thread, a connection
        // made meanwhile) is ahead of it; its unsigned difference wraps to nearly 2^32 and is
        // not silence. Differences below 2^31 are taken as they are, across the tick's wrap.
        const u32 behind = currentTick - connection->GetHeartBeatReceivedTick();
        // With a timeout of 30000 and currentTick 31000, a tick of 1000 gives 30000 and the
        // connection is dropped, while a tick of 31005 gives 4294967291 and it is kept. The
        // request only queues the connection, so the list being walked does not change.
        if (behind >= timeout && behind < 0x80000000u)
            CConnectionDestroyDirector::RequestDestroyConnection(connection);
    }
    active_.Unlock();
}

void CConnectionMgr::ProcessDestroyReadyConnection(CConnection& connection)
{
    connection.NotifyDisconnect();
    connection.Cleanup();
    // Not freed yet, since its session may still point to it; FreeDestroyReadyConnections decides
    // that.
    destroy_ready_.push_back(&connection);
}

// Deletes the sets only; their connections live on in destroy_ready_.
void CConnectionMgr::PostProcess(bc::vector<DestroyReadyConnectionSet*>& sets)
{
    for (DestroyReadyConnectionSet* set : sets)
        delete set;
}

void CConnectionMgr::FreeDestroyReadyConnections()
{
    kept_.clear();
    for (CConnection* connection : destroy_ready_)
    {
        if (connection->IsSessionDestroyed())
            FreeConnection(connection);
        else
            kept_.push_back(connection);
    }
    // After the swap kept_ holds the old list, including pointers to connections just freed, so it
    // is cleared at once. As a member it keeps its storage for the next pass.
    destroy_ready_.swap(kept_);
    kept_.clear();
}

void CConnectionMgr::ProcessReconnect()
{
    // Taking the size beforehand gives each request one turn per pass, though unfinished ones are
    // pushed back to the same queue.
    const std::size_t count = reconnects_.Size();
    for (std::size_t i = 0; i < count; ++i)
    {
        ReconnectParam* param = nullptr;
        if (!reconnects_.TryPop(param))
            break;
        ++param->tries;
        // Given up after its 30th attempt: the pass after the last one allowed makes none.
        if (param->tries > kReconnectMaxTries)
        {
            delete param->task;
            delete param;
            continue;
        }
        // The first pass connects at once, as tries is 1; after that one pass in every
        // kReconnectTryInterval does, and those between only count.
        if (param->tries % kReconnectTryInterval == 1)
        {
            CConnection* connection = connect_.load()(param->ip.c_str(), param->port, param->parser);
            if (connection != nullptr)
            {
                // The task needs its connection before it runs on the next line. Only the param is
                // deleted afterwards.
                param->task->set_connection(connection);
                RunTaskDirect(param->task);
                delete param;
                continue;
            }
        }
        reconnects_.Push(param);
    }
}

void CConnectionMgr::ProcessCleanDisconnectedSession()
{
    const std::size_t count = sessions_to_clean_.Size();
    for (std::size_t i = 0; i < count; ++i)
    {
        CSession* session = nullptr;
        if (!sessions_to_clean_.TryPop(session))
            break;
        // A session still being accessed goes back in the queue for a later pass; the count taken
        // above stops this loop from spinning on it.
        if (session->GetAccessorCount() != 0)
            sessions_to_clean_.Push(session);
        else
            delete session;
    }
}

void CConnectionMgr::SetConnectFunction(ConnectFunction connect)
{
    // Null restores the default, so ProcessReconnect can call the pointer without a check.
    connect_.store(connect != nullptr ? connect : &NetworkConnect);
}

// Compares ids under the list's lock; the answer may be out of date as soon as the lock is
// released.
bool CConnectionMgr::IsActive(u32 connectionId) const
{
    bool found = false;
    active_.Lock();
    const CIndexedVector<u32, CConnection*>& base = active_;
    for (CConnection* const* it = base.begin(); it != base.end(); ++it)
        if (*it != nullptr && (*it)->GetConnectionID() == connectionId)
            found = true;
    active_.Unlock();
    return found;
}
