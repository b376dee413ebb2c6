#pragma once

#include "foundation/Containers.h"
#include "foundation/MapVector.h"
#include "foundation/Singleton.h"
#include "network/PacketHandler.h"

// The registry of packet handlers by category and command; it owns and deletes every registered
// handler, category handlers included.
class CPacketHandlerManager : public CSingleton<CPacketHandlerManager>
{
public:
    CPacketHandlerManager() {}
    virtual ~CPacketHandlerManager();

    // False, and the handler is not taken, when its category and command already have one.
    bool RegisterPacketHandler(CPacketHandler* handler);
    // The handler of every command of its category that has no exact handler. False, and the
    // handler is not taken, when the category already has one.
    bool RegisterCategoryPacketHandler(CPacketHandler* handler);

    CPacketHandler* FindPacketHandler(PacketHandlerIndex index) const;
    // The exact handler, else the category's, else null.
    CPacketHandler* GetPacketHandler(PacketHandlerIndex index) const;
    CPacketHandler* GetPacketHandler(u16 category, u16 command) const
    {
        return GetPacketHandler(PacketHandlerIndex(category, command));
    }

    // Hands the packet to its handler through a new context; false when no handler takes it
    // (the packet stays the caller's).
    bool HandlePacket(PacketHeader* packet, CSession& session);

private:
    bc::unordered_map<int, CPacketHandler*> handlers_;
    CMapVector<CPacketHandler*> category_handlers_;
};
