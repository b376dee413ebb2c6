/*
 * Reduces destroy requests from several threads to one per connection: the test-and-set lets a
 * single caller through.
 */
#include "network/ConnectionDestroyDirector.h"

#include "network/Connection.h"
#include "network/ConnectionMgr.h"
#include "network/Network.h"

void CConnectionDestroyDirector::RequestDestroyConnection(CConnection* connection)
{
    if (connection == nullptr)
        return;
    if (connection->TestAndSetDestroyed())
        return;
    // Must precede the queueing, after which the manager's thread may free the connection.
    connection->ConnectionLost();
    CConnectionMgr::Get()->RequestDestroyConnection(connection);
}

void CConnectionDestroyDirector::ProcessPreDestroy(CConnection& connection)
{
    CNetwork::Get()->UnregisterConnection(connection);
}
