#pragma once

#include <atomic>

#include "foundation/Singleton.h"
#include "network/Connection.h"

// Makes and frees the framework's connections; ids start at 1 and are never reused.
class CConnectionFactory : public CSingleton<CConnectionFactory>
{
public:
    CConnectionFactory();
    virtual ~CConnectionFactory() {}
    virtual void Cleanup() {}

    // Mode 0 a non-blocking, mode 1 a blocking connection; any other mode null (its id is used
    // up all the same).
    CConnection* CreateConnection(CConnection::CONNECTION_MODE mode, int socket, const char* ip,
                                  u16 port, PacketHeaderParser* parser);
    // Returns the connection to its pool; null is ignored.
    void DestroyConnection(CConnection* connection);

private:
    std::atomic<u32> last_id_;
};
