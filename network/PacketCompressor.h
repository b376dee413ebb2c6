#pragma once

#include <cstring>

#include "foundation/Memory.h"
#include "foundation/Types.h"
#include "network/PacketHeader.h"

// Compression of whole packet blocks: the header stays as it is, the body behind it is deflated
// or inflated with the zlib wrapper Z.
template <class Z>
class CPacketCompressor_ZLib
{
public:
    enum
    {
        kMaxPacketSize = 0xFFFF,
    };

    // Compresses the body of a packet block (which the caller gives up). On success returns a new
    // block with the compressed body, its total size and its size before compression set, and
    // frees the given block; on failure returns the given block unchanged.
    static PacketHeader* Compress(PacketHeaderParser* parser, PacketHeader* packet)
    {
        const u32 n = parser->GetPacketSize(packet);
        const u32 h = parser->GetPacketHeaderSize();
        if (n < h)
            return packet;
        Z zlib;
        const u32 body = n - h;
        const u32 capacity = zlib.CalcCompressBound(body);
        if (capacity > 0xFFFFFFFFu - h)
            return packet;
        unsigned char* block = static_cast<unsigned char*>(AllocMemory(h + capacity));
        std::memcpy(block, packet, h);
        u32 out = 0;
        if (!zlib.Compress(reinterpret_cast<const unsigned char*>(packet) + h, body, block + h,
                           capacity, out))
        {
            FreeMemory(block);
            return packet;
        }
        PacketHeader* result = reinterpret_cast<PacketHeader*>(block);
        parser->SetPacketSize(result, h + out);
        parser->SetPacketSizeBeforeCompressing(result, n);
        FreeMemory(packet);
        return result;
    }

    // Inflates the body of a compressed packet into a new block of its size before compression.
    // A block of its own (ownBlock) is freed on success and returned on failure; bytes inside a
    // receive buffer are never freed, and on failure come back as a copy in a new block. A size
    // before compression below the header size or above 65,535 fails.
    static PacketHeader* Decompress(PacketHeaderParser* parser, PacketHeader* packet, bool ownBlock)
    {
        const u32 n = parser->GetPacketSize(packet);
        const u32 m = parser->GetPacketSizeBeforeCompressing(packet);
        const u32 h = parser->GetPacketHeaderSize();
        if (n >= h && m >= h && m <= kMaxPacketSize)
        {
            unsigned char* block = static_cast<unsigned char*>(AllocMemory(m));
            std::memcpy(block, packet, h);
            u32 out = 0;
            Z zlib;
            if (zlib.Decompress(reinterpret_cast<const unsigned char*>(packet) + h, n - h, block + h,
                                m - h, out))
            {
                PacketHeader* result = reinterpret_cast<PacketHeader*>(block);
                parser->SetPacketSize(result, h + out);
                if (ownBlock)
                    FreeMemory(packet);
                return result;
            }
            FreeMemory(block);
        }
        if (ownBlock)
            return packet;
        PacketHeader* copy = AllocMemory<PacketHeader*>(n);
        std::memcpy(copy, packet, n);
        return copy;
    }
};
