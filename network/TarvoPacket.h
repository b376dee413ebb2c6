#pragma once

#include <cstring>
#include <new>

#include "foundation/Memory.h"
#include "foundation/Singleton.h"
#include "foundation/Types.h"
#include "network/PacketHeader.h"
#include "network/ProtoBufPacketParser.h"

// The game's 53-byte packet header. Packed, little-endian; every field is read and written byte
// by byte, since a header may start at any address and the body follows at the odd offset 53.
//
//   0  u16 packet type            16  s64 reserved id
//   2  u16 command                24  s64 uid
//   4  u32 total size (header+body) 32  20-byte session token
//   8  u32 sequence number        52  u8 compressed flag (nonzero = compressed)
//  12  u32 size before compression
struct TarvoPacket : public PacketHeader
{
    enum
    {
        kTypeOffset = 0,
        kCommandOffset = 2,
        kSizeOffset = 4,
        kSequenceOffset = 8,
        kSizeBeforeCompressingOffset = 12,
        kReservedOffset = 16,
        kUidOffset = 24,
        kTokenOffset = 32,
        kCompressedOffset = 52,
        kHeaderSize = 53,
        kTokenSize = 20,
    };

    // Clears all 53 bytes, then writes type, command, size, reserved id and uid. Sequence, size
    // before compression, token and compressed flag stay zero.
    TarvoPacket(u16 type, u16 command, u32 size, long long reserved, long long uid)
    {
        std::memset(bytes_, 0, sizeof(bytes_));
        Write16(kTypeOffset, type);
        Write16(kCommandOffset, command);
        Write32(kSizeOffset, size);
        Write64(kReservedOffset, static_cast<u64>(reserved));
        Write64(kUidOffset, static_cast<u64>(uid));
    }

    u16 type() const { return Read16(kTypeOffset); }
    u16 command() const { return Read16(kCommandOffset); }
    u32 size() const { return Read32(kSizeOffset); }
    u32 sequence() const { return Read32(kSequenceOffset); }
    u32 size_before_compressing() const { return Read32(kSizeBeforeCompressingOffset); }
    long long reserved() const { return static_cast<long long>(Read64(kReservedOffset)); }
    long long uid() const { return static_cast<long long>(Read64(kUidOffset)); }
    const u8* token() const { return bytes_ + kTokenOffset; }
    bool compressed() const { return bytes_[kCompressedOffset] != 0; }

    void set_size(u32 v) { Write32(kSizeOffset, v); }
    void set_sequence(u32 v) { Write32(kSequenceOffset, v); }
    void set_size_before_compressing(u32 v) { Write32(kSizeBeforeCompressingOffset, v); }
    void set_uid(long long v) { Write64(kUidOffset, static_cast<u64>(v)); }
    void set_token(const u8* token) { std::memcpy(bytes_ + kTokenOffset, token, kTokenSize); }
    void set_compressed(bool v) { bytes_[kCompressedOffset] = v ? 1 : 0; }

    // The body starts right behind the header.
    u8* body() { return bytes_ + kHeaderSize; }
    const u8* body() const { return bytes_ + kHeaderSize; }

    // Little-endian field access at a byte offset of a header block of any alignment.
    static u16 Read16(const u8* p) { return static_cast<u16>(p[0] | (p[1] << 8)); }
    static u32 Read32(const u8* p)
    {
        return static_cast<u32>(p[0]) | (static_cast<u32>(p[1]) << 8) |
               (static_cast<u32>(p[2]) << 16) | (static_cast<u32>(p[3]) << 24);
    }
    static u64 Read64(const u8* p)
    {
        return static_cast<u64>(Read32(p)) | (static_cast<u64>(Read32(p + 4)) << 32);
    }
    static void Write16(u8* p, u16 v)
    {
        p[0] = static_cast<u8>(v);
        p[1] = static_cast<u8>(v >> 8);
    }
    static void Write32(u8* p, u32 v)
    {
        for (int i = 0; i < 4; ++i)
            p[i] = static_cast<u8>(v >> (8 * i));
    }
    static void Write64(u8* p, u64 v)
    {
        for (int i = 0; i < 8; ++i)
            p[i] = static_cast<u8>(v >> (8 * i));
    }

private:
    u16 Read16(int offset) const { return Read16(bytes_ + offset); }
    u32 Read32(int offset) const { return Read32(bytes_ + offset); }
    u64 Read64(int offset) const { return Read64(bytes_ + offset); }
    void Write16(int offset, u16 v) { Write16(bytes_ + offset, v); }
    void Write32(int offset, u32 v) { Write32(bytes_ + offset, v); }
    void Write64(int offset, u64 v) { Write64(bytes_ + offset, v); }

    u8 bytes_[kHeaderSize];
};

static_assert(sizeof(TarvoPacket) == TarvoPacket::kHeaderSize, "the game header is 53 packed bytes");
static_assert(alignof(TarvoPacket) == 1, "the game header may start at any address");

// The game's header parser: header size 53, fields read through TarvoPacket's byte access.
class TarvoPacketParser : public CSingleton<TarvoPacketParser>, public PacketHeaderParser
{
public:
    TarvoPacketParser() : PacketHeaderParser(TarvoPacket::kHeaderSize) {}
    ~TarvoPacketParser() override {}

    u32 GetPacketSize(const PacketHeader* packet) const override;
    u16 GetPacketCategory(const PacketHeader* packet) const override;
    u16 GetPacketCommand(const PacketHeader* packet) const override;
    bool IsCompressed(const PacketHeader* packet) const override;
    u32 GetPacketSizeBeforeCompressing(const PacketHeader* packet) const override;
    void SetPacketSizeBeforeCompressing(PacketHeader* packet, u32 size) override;
    void SetPacketSize(PacketHeader* packet, u32 size) override;
};

// Builds header P in place at `buffer` (type and command cut to 16 bits, reserved id widened
// with its sign), then sets the total size to bodyLength + 53 whatever `size` said.
template <class P, class T, class C, class S, class R, class U>
P* BuildPacketNoAlloc(PacketHeaderParser* parser, T type, C command, S size, R reserved, U uid,
                      void* buffer, u32 bodyLength)
{
    P* packet = new (buffer) P(static_cast<u16>(type), static_cast<u16>(command),
                               static_cast<u32>(size), static_cast<long long>(reserved),
                               static_cast<long long>(uid));
    parser->SetPacketSize(packet, bodyLength + static_cast<u32>(sizeof(P)));
    return packet;
}

// Allocates one block of 53 + bodyLength bytes with AllocMemory and builds the header in it; the
// body bytes are left to the caller. Returns null when the block cannot be had.
template <class P, class T, class C, class S, class R, class U>
P* BuildPacket(PacketHeaderParser* parser, T type, C command, S size, R reserved, U uid,
               u32 bodyLength)
{
    if (bodyLength > 0xFFFFFFFFu - sizeof(P))
        return nullptr;
    void* block = AllocMemory(bodyLength + static_cast<u32>(sizeof(P)));
    if (block == nullptr)
        return nullptr;
    return BuildPacketNoAlloc<P>(parser, type, command, size, reserved, uid, block, bodyLength);
}

// One request packet: the header from the message's packet type and command, then its body.
// Returns null when the block cannot be had.
template <class Req>
TarvoPacket* MakeTarvoPacket(long long reserved, long long uid, const Req& request)
{
    // ByteSizeLong also fills the cached sizes that SerializeMessage relies on.
    const size_t byteSize = request.ByteSizeLong();
    if (byteSize > 0x7FFFFFFFu)
        return nullptr;
    const u32 n = static_cast<u32>(byteSize);
    TarvoPacket* packet =
        BuildPacket<TarvoPacket>(CSingleton<TarvoPacketParser>::Get(), request.packet_type(),
                                 request.command(), n + TarvoPacket::kHeaderSize, reserved, uid, n);
    if (packet == nullptr)
        return nullptr;
    SerializeMessage(packet->body(), n, request);
    return packet;
}
