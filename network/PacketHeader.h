#pragma once

#include "foundation/Types.h"

// The header at the start of a packet block. Concrete header types derive from it and lay out
// their own bytes; a PacketHeader* always points at the first byte of a packet block, so the
// body of a packet with header type H starts sizeof(H) bytes after it.
struct PacketHeader
{
};

// Reads and writes the fields of one header layout. The network library moves packets only
// through this interface; one stateless instance serves every packet of its layout and every
// thread.
class PacketHeaderParser
{
public:
    explicit PacketHeaderParser(u32 headerSize) : header_size_(headerSize) {}
    virtual ~PacketHeaderParser() {}

    // Total size in bytes, header included.
    virtual u32 GetPacketSize(const PacketHeader* packet) const = 0;
    virtual u16 GetPacketCategory(const PacketHeader* packet) const = 0;
    virtual u16 GetPacketCommand(const PacketHeader* packet) const = 0;
    virtual bool IsCompressed(const PacketHeader* packet) const = 0;
    virtual u32 GetPacketSizeBeforeCompressing(const PacketHeader* packet) const = 0;
    virtual void SetPacketSizeBeforeCompressing(PacketHeader* packet, u32 size) = 0;
    virtual void SetPacketSize(PacketHeader* packet, u32 size) = 0;

    u32 GetPacketHeaderSize() const { return header_size_; }

private:
    const u32 header_size_;
};
