/*
 * Turns a byte stream into whole packets. ParseRecvData cuts one packet at the parse position; the
 * non-blocking path calls it until no whole packet is left and pushes a separate block for each,
 * while the blocking path returns one packet still inside the buffer. Both move an incomplete tail
 * to the front before more bytes are received.
 */
#include "network/RecvDirector.h"

#include <cstring>

#include "foundation/Memory.h"
#include "foundation/Thread.h"
#include "foundation/ZLib.h"
#include "network/Connection.h"
#include "network/ConnectionDestroyDirector.h"
#include "network/Network.h"
#include "network/PacketCompressor.h"

PacketHeader* CRecvDirector::ParseRecvData(PacketHeaderParser* parser, CRecvBuffer& buffer, u32& size,
                                           bool& fatal)
{
    const u32 headerSize = parser->GetPacketHeaderSize();
    // Too few bytes to read the size field: null with `fatal` untouched tells the caller to wait
    // for more data.
    if (buffer.GetCurrentDataSize() < static_cast<int>(headerSize))
        return nullptr;
    PacketHeader* packet = reinterpret_cast<PacketHeader*>(buffer.GetDataParsePtr());
    size = parser->GetPacketSize(packet);
    // With a 53-byte header, 52 is fatal and 53 is a packet without a body. The lower bound also
    // keeps a size of 0 from being returned forever without advancing. The upper bound, 65535,
    // stays below the 65536-byte window, so a partial packet moved to the front always has room to
    // complete.
    if (size > kMaxPacketSize || size < headerSize)
    {
        fatal = true;
        return nullptr;
    }
    if (buffer.GetCurrentDataSize() < static_cast<int>(size))
        return nullptr;
    // Consuming the last byte resets both indexes to 0 but leaves the bytes alone, so `packet`
    // stays readable until the next receive.
    buffer.UpdateParseIndex(static_cast<int>(size));
    return packet;
}

int CRecvDirector::ProcessNonBlockRecvDataParsing(CConnection* connection, int received)
{
    if (received == 0)
        return -1;
    // A negative result leaves the buffer as it was and keeps the connection.
    if (received < 0)
        return 0;
    CRecvBuffer& buffer = connection->GetRecvBuffer();
    // More than the room handed to the receive cannot have been read into the buffer.
    if (received > buffer.GetAvailableSize())
        return -1;
    buffer.UpdateRecvIndex(received);

    PacketHeaderParser* parser = connection->packet_header_parser();
    const bool decompress = CNetwork::Get()->IsPacketCompressed();
    bool fatal = false;
    // One receive can hold several packets: 150 bytes with two packets of 60 push two blocks and
    // leave 30 bytes for the next call.
    for (;;)
    {
        u32 size = 0;
        PacketHeader* packet = ParseRecvData(parser, buffer, size, fatal);
        if (packet == nullptr)
            break;
        PacketHeader* block;
        if (decompress && parser->IsCompressed(packet))
        {
            block = DecompressPacket(parser, packet);
        }
        else
        {
            // The copy is needed because the session keeps the packet while later receives
            // overwrite the buffer.
            block = AllocMemory<PacketHeader*>(size);
            std::memcpy(block, packet, size);
        }
        connection->PushRecvPacket(block);
    }
    // Packets ahead of the bad header have already been pushed, and the result is still 0.
    if (fatal)
        CConnectionDestroyDirector::RequestDestroyConnection(connection);
    if (buffer.GetCurrentDataSize() > 0)
        buffer.MoveUpRemainData();
    return 0;
}

// The packet comes back as received, without decompression.
PacketHeader* CRecvDirector::ProcessBlockRecvData(CConnection* connection)
{
    if (connection == nullptr)
        return nullptr;
    CRecvBuffer& buffer = connection->GetRecvBuffer();
    PacketHeaderParser* parser = connection->packet_header_parser();
    int tryAgains = 0;
    // A whole packet left behind by the previous read goes first.
    {
        u32 size = 0;
        bool fatal = false;
        PacketHeader* packet = ParseRecvData(parser, buffer, size, fatal);
        if (packet != nullptr)
            return packet;
        // The packet handed out by the previous call is no longer needed: the rest moves to the
        // front, so that the read window never shrinks on a long-lived connection.
        buffer.MoveUpRemainData();
    }
    for (;;)
    {
        const int n = connection->RecvData();
        if (n > 0)
        {
            buffer.UpdateRecvIndex(n);
            u32 size = 0;
            bool fatal = false;
            PacketHeader* packet = ParseRecvData(parser, buffer, size, fatal);
            if (packet != nullptr)
                return packet;
        }
        else if (n == 0)
        {
            // Here 0 counts as nothing read yet, not as a close. The count covers the whole call
            // and is not reset when data arrives.
            if (++tryAgains >= kBlockRecvTryAgainLimit)
                return nullptr;
            Sleep(1);
        }
        else
        {
            return nullptr;
        }
    }
}

PacketHeader* DecompressPacket(PacketHeaderParser* parser, PacketHeader* packet)
{
    return CPacketCompressor_ZLib<CZLib>::Decompress(parser, packet, false);
}
