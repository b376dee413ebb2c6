/*
 * Creates and deletes connections of both modes, numbering them from one atomic counter.
 */
#include "network/ConnectionFactory.h"

#include "network/ConnectionBlockMode.h"
#include "network/ConnectionNonBlockMode.h"

CConnectionFactory::CConnectionFactory() : last_id_(0)
{
    // Both pools (64 connections each) are built at load and outlive the factory.
    CSingleton<CGlobalGeneralPool<CConnectionNonBlockMode, 64, 32>>::Get();
    CSingleton<CGlobalGeneralPool<CConnectionBlockMode, 64, 32>>::Get();
}

CConnection* CConnectionFactory::CreateConnection(CConnection::CONNECTION_MODE mode, int socket,
                                                  const char* ip, u16 port,
                                                  PacketHeaderParser* parser)
{
    // fetch_add returns the old value, so the first id is 0 + 1 = 1, and threads creating at the
    // same time get different ids.
    const u32 id = last_id_.fetch_add(1) + 1;
    switch (mode)
    {
    case CConnection::NON_BLOCK_MODE:
        return new CConnectionNonBlockMode(socket, id, ip, port, parser);
    case CConnection::BLOCK_MODE:
        return new CConnectionBlockMode(socket, id, ip, port, parser);
    }
    return nullptr;
}

void CConnectionFactory::DestroyConnection(CConnection* connection)
{
    // The virtual destructor makes this delete use the operator delete of the actual class, and so
    // the matching pool.
    delete connection;
}
