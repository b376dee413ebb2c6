/*
 * Implements the parser interface for the 53-byte header by viewing the block as a TarvoPacket and
 * using its byte-wise accessors. The parser holds no per-packet state.
 */
#include "network/TarvoPacket.h"

namespace {

const TarvoPacket* AsTarvo(const PacketHeader* packet)
{
    // The downcast is unchecked, so the block must really start with this header layout.
    return static_cast<const TarvoPacket*>(packet);
}

TarvoPacket* AsTarvo(PacketHeader* packet)
{
    return static_cast<TarvoPacket*>(packet);
}

}  // namespace

u32 TarvoPacketParser::GetPacketSize(const PacketHeader* packet) const
{
    return AsTarvo(packet)->size();
}

u16 TarvoPacketParser::GetPacketCategory(const PacketHeader* packet) const
{
    return AsTarvo(packet)->type();
}

u16 TarvoPacketParser::GetPacketCommand(const PacketHeader* packet) const
{
    return AsTarvo(packet)->command();
}

bool TarvoPacketParser::IsCompressed(const PacketHeader* packet) const
{
    return AsTarvo(packet)->compressed();
}

u32 TarvoPacketParser::GetPacketSizeBeforeCompressing(const PacketHeader* packet) const
{
    return AsTarvo(packet)->size_before_compressing();
}

void TarvoPacketParser::SetPacketSizeBeforeCompressing(PacketHeader* packet, u32 size)
{
    AsTarvo(packet)->set_size_before_compressing(size);
}

void TarvoPacketParser::SetPacketSize(PacketHeader* packet, u32 size)
{
    // The stored size includes the header: a 10-byte body is written as 63.
    AsTarvo(packet)->set_size(size);
}
