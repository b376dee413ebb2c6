/*
 * Starts and stops the networking threads in a fixed order and brings accepted sockets into the
 * framework. The constructor builds the shared singletons, Start launches the threads, and Quit
 * stops them, called either directly or by the destructor. RegisterAcceptedClient makes a
 * connection and its session, then passes the session to packet handling and the connection to the
 * connection manager. Statistics are optional: they are started separately and stopped by Quit.
 */
#include "network/Network.h"

#include "foundation/GeneralPool.h"
#include "foundation/MemoryManager.h"
#include "foundation/Statistics.h"
#include "foundation/TimeManager.h"
#include "foundation/TraceLog.h"
#include "network/Connection.h"
#include "network/ConnectionDestroyDirector.h"
#include "network/ConnectionFactory.h"
#include "network/ConnectionMgr.h"
#include "network/NetworkLogs.h"
#include "network/NetworkSender.h"
#include "network/NetworkStatistics.h"
#include "network/PacketHandleProcessor.h"
#include "network/Session.h"

PacketHandleThread::~PacketHandleThread()
{
    // Stopped here and not left to the base class, because the WorkLoop override is gone once this
    // destructor has finished.
    Terminate();
}

void PacketHandleThread::WorkLoop()
{
    while (IsRunning())
    {
        PacketHandleProcessor::Get()->ProcessPacket();
        Sleep(1);
    }
}

CNetwork::CNetwork()
    : compressed_(false),
      error_handler_(nullptr),
      statistics_started_(false),
      packet_handle_thread_(nullptr),
      started_(false),
      quit_(false)
{
    CSingleton<CFixedSizeMemoryAllocator>::Get();
    // Everything Start and Quit reach is built first, so that it outlives the facade.
    CSingleton<CGlobalGeneralPool<NetworkErrorParam, 64, 32>>::Get();
    CSingleton<CGlobalGeneralPool<PacketMessage, 64, 32>>::Get();
    CLogManager::Get();
    CLogFlusher::Get();
    CTimeManager::Get();
    StatisticsManager::Get();
    Statistics<&PACKET_PROCESS_COUNT_PER_SECOND>::Get();
    Statistics<&TIME_PER_PACKET>::Get();
    Statistics<&SLOW_PACKET>::Get();
    CConnectionMgr::Get();
    // Only created here; the thread does not run until Start.
    packet_handle_thread_ = new PacketHandleThread();
}

CNetwork::~CNetwork()
{
    // Has to come before the deletes below, so that the packet-handling thread is stopped before
    // its object goes away.
    if (!quit_.load())
        Quit();
    delete error_handler_;
    delete packet_handle_thread_;
}

int CNetwork::Start(u32 reserved, u32 heartbeatTimeoutMs, bool compressed)
{
    // The exchange lets just one caller through. A repeated call returns 1 as well, but its
    // arguments are ignored, and the first call may still be starting threads.
    if (started_.exchange(true))
        return 1;
    compressed_.store(compressed);
    // The debug log is registered before any framework thread runs, so that no thread looks a
    // log up while the registry changes.
    CLogManager::Get()->CreateTraceLog(kNetworkDebugLog, "network_debug", "log");
    packet_handle_thread_->StartThread();
    CSingleton<CMemoryManagerController>::Get();
    CConnectionFactory::Get();
    // Called before the manager's thread starts, so that its first pass already runs with these
    // values.
    CConnectionMgr::Get()->Init(reserved, heartbeatTimeoutMs);
    CNetworkSender::Get()->StartThread();
    CConnectionMgr::Get()->StartThread();
    CTimeManager::Get()->StartThread();
    return 1;
}

int CNetwork::Quit()
{
    if (quit_.exchange(true))
        return 1;
    // This thread starts each destroy batch and frees the connections at the end, so stopping it
    // first means no new batch sets out while the other stages shut down.
    CConnectionMgr::Get()->Terminate();
    CNetworkSender::Get()->Quit();
    packet_handle_thread_->Terminate();
    // The flag is set by StartStatistics alone; without it the flusher and the statistics manager
    // were not started from here and are left as they are.
    if (statistics_started_.load())
        QuitStatistics();
    CTimeManager::Get()->Terminate();
    return 1;
}

int CNetwork::StartStatistics(u16 n)
{
    CLogManager::Get()->CreateTraceLog(kNetworkStatisticsLog, "Netwok_Statistics", "log", n);
    network_statistics::CreateAll(kStatisticsFlushTermMs);
    CLogFlusher::Get()->StartThread();
    StatisticsManager::Get()->StartThread();
    CTimeManager::Get()->StartThread();
    statistics_started_.store(true);
    return 1;
}

void CNetwork::QuitStatistics()
{
    CLogFlusher::Get()->Terminate();
    StatisticsManager::Get()->Terminate();
}

bool CNetwork::RegisterAcceptedClient(int socket, const char* ip, u16 port, CSessionCreateInterface* factory,
                                      PacketHeaderParser* parser)
{
    CConnection* connection =
        CConnectionFactory::Get()->CreateConnection(CConnection::NON_BLOCK_MODE, socket, ip, port, parser);
    if (connection == nullptr)
        return false;
    if (!connection->ChangeToNonBlockConnection())
    {
        // Registered nowhere yet; freeing it closes the socket.
        CConnectionMgr::Get()->FreeConnection(connection);
        return false;
    }
    // The session exists and is queued for the packet-handling thread before any other thread
    // can find the connection (and so destroy it).
    CSession* session = factory != nullptr ? factory->CreateSession(connection) : nullptr;
    // A null factory and a factory that returns null both end up here.
    if (session == nullptr)
    {
        // No session will ever be deleted for it: the ring frees it as soon as it gets there.
        connection->SetSession(nullptr);
        connection->SetSessionDestroyed();
        // Registration has to precede the destroy request. In the reverse order a stage could
        // process the request first and then add a connection that is about to be freed.
        CConnectionMgr::Get()->RegisterConnection(connection);
        CConnectionDestroyDirector::RequestDestroyConnection(connection);
        return false;
    }
    PacketHandleProcessor::Get()->AddNewSession(*session);
    CConnectionMgr::Get()->RegisterConnection(connection);
    return true;
}

CConnection* CNetwork::Connect(const char*, u16, PacketHeaderParser*)
{
    return nullptr;
}

CConnection* CNetwork::ConnectBlockMode(const char*, u16, PacketHeaderParser*)
{
    return nullptr;
}

void CNetwork::RegisterNetworkErrorHandler(CNetworkErrorHandler* handler)
{
    // Registering the current handler again must not delete it. Otherwise the network owns the
    // handler: a replaced one is deleted at once, the last one in the destructor, and passing null
    // just removes it.
    if (handler == error_handler_)
        return;
    delete error_handler_;
    error_handler_ = handler;
}

void CNetwork::ErrorHandle(const NetworkErrorParam* param)
{
    // The parameter is deleted with or without a handler, so a handler must not keep the pointer
    // after HandleError returns.
    if (error_handler_ != nullptr)
        error_handler_->HandleError(param);
    delete param;
}

void CNetwork::UnregisterConnection(CConnection&) {}
