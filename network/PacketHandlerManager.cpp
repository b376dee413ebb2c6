/*
 * Finds a packet's handler by its exact category and command, then by category alone, and runs it
 * on a context built from the packet. Registration fills the two containers that these lookups
 * read; no lock is taken here, so it belongs before dispatch starts on another thread.
 */
#include "network/PacketHandlerManager.h"

#include "foundation/Ownership.h"
#include "network/Session.h"

CPacketHandlerManager::~CPacketHandlerManager()
{
    ClearAssociateContainer(handlers_);
    for (unsigned i = 0; i < category_handlers_.Size(); ++i)
        SafeDelete(category_handlers_[i]);
    category_handlers_.Clear();
}

bool CPacketHandlerManager::RegisterPacketHandler(CPacketHandler* handler)
{
    if (handler == nullptr)
        return false;
    // Category 2 with command 3 gives 2 + 3 * 65536 = 196610. Commands from 0x8000 up turn the int
    // negative, which is harmless because FindPacketHandler casts the same way.
    const int key = static_cast<int>(PacketHandlerIndex(handler->packet_category(), handler->packet_command()).Key());
    if (handlers_.find(key) != handlers_.end())
        return false;
    handlers_[key] = handler;
    return true;
}

bool CPacketHandlerManager::RegisterCategoryPacketHandler(CPacketHandler* handler)
{
    if (handler == nullptr || category_handlers_.Get(handler->packet_category()) != nullptr)
        return false;
    return category_handlers_.Insert(handler->packet_category(), handler);
}

CPacketHandler* CPacketHandlerManager::FindPacketHandler(PacketHandlerIndex index) const
{
    auto it = handlers_.find(static_cast<int>(index.Key()));
    return it != handlers_.end() ? it->second : nullptr;
}

CPacketHandler* CPacketHandlerManager::GetPacketHandler(PacketHandlerIndex index) const
{
    CPacketHandler* handler = FindPacketHandler(index);
    if (handler != nullptr)
        return handler;
    return category_handlers_.Get(index.category);
}

bool CPacketHandlerManager::HandlePacket(PacketHeader* packet, CSession& session)
{
    PacketHeaderParser* parser = session.GetPacketHeaderParser();
    CPacketHandler* handler =
        GetPacketHandler(parser->GetPacketCategory(packet), parser->GetPacketCommand(packet));
    if (handler == nullptr)
        return false;
    // From here the context owns the packet block, so after a true result the caller must not free
    // it.
    SharedObj<PacketContext> context(handler->MakeContext(packet, session));
    handler->Handle(context);
    return true;
}
