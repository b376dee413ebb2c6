// Arbitrary bytes, in arbitrary chunks, through the connection framework's receive path with
// compression on: framing, inflating, handing blocks to the session and, after a fatal header,
// the destroy ring. Input: records of a 2-byte little-endian chunk length and that many bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "foundation/Memory.h"
#include "network/Connection.h"
#include "network/ConnectionFactory.h"
#include "network/ConnectionMgr.h"
#include "network/Network.h"
#include "network/NetworkSender.h"
#include "network/PacketHandleProcessor.h"
#include "network/RecvDirector.h"
#include "network/Session.h"
#include "network/TarvoPacket.h"

namespace {

// CheckBlocks needs a session to pop from; on a connection without one, PushRecvPacket frees each
// block at once.
class FuzzSession : public CSession
{
public:
    explicit FuzzSession(CConnection* connection) : CSession(connection) {}
    void OnConnect() override {}
    void OnDisconnect() override {}
};

// Empties the session's queue after each chunk. A popped block belongs to the caller, so it is
// freed here once its announced size has been checked against its real extent.
void CheckBlocks(CSession& session)
{
    PacketHeaderParser* parser = session.GetPacketHeaderParser();
    PacketHeader* packet = nullptr;
    while (session.TryPopPacket(&packet))
    {
        const u32 size = parser->GetPacketSize(packet);
        if (size < TarvoPacket::kHeaderSize || size > 0xFFFF)
            __builtin_trap();
        // Every byte of the block is readable.
        volatile u8 sink = reinterpret_cast<const u8*>(packet)[size - 1];
        (void)sink;
        FreeMemory(packet);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CNetwork::Get()->SetPacketCompressed(true);
    // Made through the factory, not the manager, so it is in no active list. Socket -1 means no
    // descriptor, so ConnectionLost and CloseSocket make no system call.
    CConnection* connection = CConnectionFactory::Get()->CreateConnection(
        CConnection::NON_BLOCK_MODE, -1, "127.0.0.1", 1, CSingleton<TarvoPacketParser>::Get());
    CSession* session = new FuzzSession(connection);

    size_t pos = 0;
    while (pos + 2 <= size && !connection->IsDestroyed())
    {
        // Bytes 0x05 0x01 give 5 + 256 = 261; a last record shorter than its length is cut to what
        // is left.
        size_t n = static_cast<size_t>(data[pos]) | (static_cast<size_t>(data[pos + 1]) << 8);
        pos += 2;
        if (n > size - pos)
            n = size - pos;
        CRecvBuffer& buffer = connection->GetRecvBuffer();
        // Only the bytes copied are skipped, so the rest of a cut chunk is read as the next
        // record.
        if (n > static_cast<size_t>(buffer.GetAvailableSize()))
            n = static_cast<size_t>(buffer.GetAvailableSize());
        if (n == 0)
            break;
        std::memcpy(buffer.GetDataRecvPtr(), data + pos, n);
        pos += n;
        if (CRecvDirector::ProcessNonBlockRecvDataParsing(connection, static_cast<int>(n)) != 0)
            __builtin_trap();
        CheckBlocks(*session);
        const CRecvBuffer& after = connection->GetRecvBuffer();
        if (after.GetParseIndex() != 0 || after.GetRecvIndex() < 0 || after.GetRecvIndex() > CRecvBuffer::kRecvWindow)
            __builtin_trap();
    }

    // The session goes first, because the manager frees a connection only once IsSessionDestroyed
    // is true.
    delete session;
    if (connection->IsDestroyed())
    {
        // Through the ring, which frees it.
        CConnectionMgr::Get()->ProcessOnePass();
        // The first manager pass hands the batch to the sender; after the sender and packet
        // handler have run, the last manager pass must get it back and free the connection.
        CNetworkSender::Get()->ProcessOnePass();
        PacketHandleProcessor::Get()->ProcessPacket();
        CConnectionMgr::Get()->ProcessOnePass();
        if (CConnectionMgr::Get()->GetDestroyReadyCount() != 0)
            __builtin_trap();
    }
    else
    {
        // Never queued for destruction, so the ring would not free it.
        CConnectionFactory::Get()->DestroyConnection(connection);
    }
    return 0;
}
