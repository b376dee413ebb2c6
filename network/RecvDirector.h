#pragma once

#include "foundation/Types.h"
#include "network/PacketHeader.h"
#include "network/RecvBuffer.h"

class CConnection;

// The receive path: packets are cut out of a connection's receive buffer by the size in their
// header and handed to its session, each in a block of its own.
class CRecvDirector
{
public:
    enum
    {
        kMaxPacketSize = 0xFFFF,
        kBlockRecvTryAgainLimit = 500,
    };

    // The next whole packet at the parse position (inside the buffer), or null. The announced
    // size goes to `size`; a size below the header size or above 65,535 sets `fatal`.
    static PacketHeader* ParseRecvData(PacketHeaderParser* parser, CRecvBuffer& buffer, u32& size, bool& fatal);

    // After the application's receive of `received` bytes (the raw result) into the buffer at
    // GetDataRecvPtr(): -1 when it is 0 (the peer closed), otherwise 0. Whole packets are handed
    // to the session, decompressed when the framework runs with compression and the header says
    // so; a fatal header requests the connection's destruction.
    static int ProcessNonBlockRecvDataParsing(CConnection* connection, int received);

    // Reads a blocking connection until one packet is complete and returns it inside the buffer
    // (valid until the next receive); null for a null connection, a closed or failed socket, or
    // after 500 reads that found nothing.
    static PacketHeader* ProcessBlockRecvData(CConnection* connection);
};

// Inflates a received packet (bytes inside a receive buffer) into a new block; on failure the
// new block is a copy of the packet as received.
PacketHeader* DecompressPacket(PacketHeaderParser* parser, PacketHeader* packet);
