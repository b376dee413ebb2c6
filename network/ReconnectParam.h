#pragma once

#include <string>

#include "foundation/GeneralPool.h"
#include "foundation/Types.h"
#include "foundation/TaskProcessor.h"
#include "network/PacketHeader.h"

class CConnection;

// The application's call-back once a reconnect has made its connection; run on the task pool.
class ReconnectCallbackTask : public Task
{
public:
    ReconnectCallbackTask() : connection_(nullptr) {}
    void set_connection(CConnection* connection) { connection_ = connection; }
    CConnection* connection() const { return connection_; }

private:
    CConnection* connection_;
};

// A task that does nothing. Its pool is built at load; the class allocates on the general heap.
class EmptyTask : public Task
{
public:
    Task* Run() override { return nullptr; }
};

// One queued reconnect request; it owns its task until the task is handed to the pool.
struct ReconnectParam
{
    DECLARE_POOLED_NEW_DELETE(ReconnectParam)

    ReconnectParam(const char* ip, u16 port, ReconnectCallbackTask* task, PacketHeaderParser* parser)
        : ip(ip != nullptr ? ip : ""), port(port), task(task), parser(parser), tries(0)
    {
    }

    std::string ip;
    u16 port;
    ReconnectCallbackTask* task;
    PacketHeaderParser* parser;
    int tries;
};
