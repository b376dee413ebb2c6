#pragma once

#include "foundation/Ownership.h"
#include "foundation/Types.h"
#include "network/PacketHeader.h"

class CSession;

// A handler's per-packet state; reference-counted, so a handler may keep it beyond its call.
class PacketContext : public RefCounter
{
public:
    virtual ~PacketContext() {}
};

// The key of a handler: category in the low 16 bits, command in the high 16 bits.
struct PacketHandlerIndex
{
    PacketHandlerIndex(u16 category, u16 command) : category(category), command(command) {}
    u32 Key() const { return static_cast<u32>(category) | (static_cast<u32>(command) << 16); }

    u16 category;
    u16 command;
};

// The application's handler of one category and command (or of a whole category).
class CPacketHandler
{
public:
    CPacketHandler(u16 category, u16 command) : category_(category), command_(command) {}
    virtual ~CPacketHandler() {}

    // Builds the context of a received packet; the context takes over the packet block.
    virtual PacketContext* MakeContext(PacketHeader* packet, CSession& session) = 0;
    virtual void Handle(SharedObj<PacketContext> context) = 0;

    u16 packet_category() const { return category_; }
    u16 packet_command() const { return command_; }

private:
    u16 category_;
    u16 command_;
};
