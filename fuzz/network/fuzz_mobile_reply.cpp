// Arbitrary reply bytes through the game header parser, the reply assembly rule, the blocking
// client's receive path (over a socket pair) and the body parser.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "network/MobileClient.h"
#include "network/MobileNetworkRequest.h"
#include "network/MobileSender.h"
#include "network/NetworkCommonDirector.h"
#include "foundation/Memory.h"
#include "network/ProtoBufPacketParser.h"
#include "network/TarvoPacket.h"
#include "protocol_zolt/packet.pb.h"

namespace {

// The callbacks are empty because ReceiveOverSocket calls ProcessRecv itself and takes the outcome
// from its return value and reply().
class FuzzRequest : public MobileNetworkRequest
{
public:
    explicit FuzzRequest(MobileClient* client)
        : MobileNetworkRequest(client, static_cast<PacketHeader*>(AllocMemory(53)), 53)
    {
    }
    void OnRecv() override {}
    void OnError() override {}
    void OnNotify(int) override {}
};

TarvoPacketParser* Parser()
{
    return CSingleton<TarvoPacketParser>::Get();
}

// Calls the header getters on any input of at least 53 bytes; the volatile sum keeps the reads
// from being optimised away.
void ReadHeaderFields(const uint8_t* data, size_t size)
{
    if (size < 53)
        return;
    // Any alignment: read from an odd address too.
    std::vector<uint8_t> shifted(size + 1);
    std::memcpy(shifted.data() + 1, data, size);
    const PacketHeader* h = reinterpret_cast<const PacketHeader*>(shifted.data() + 1);
    volatile uint32_t sink = Parser()->GetPacketSize(h) + Parser()->GetPacketCategory(h) +
                             Parser()->GetPacketCommand(h) + Parser()->IsCompressed(h) +
                             Parser()->GetPacketSizeBeforeCompressing(h);
    (void)sink;
}

// The assembly rule over segments whose lengths come from the input's first byte.
void AssembleInSegments(const uint8_t* data, size_t size)
{
    if (size < 1)
        return;
    // Adding 1 keeps the step between 1 (first byte 0) and 256 (first byte 255), so the loop below
    // always advances.
    const size_t step = data[0] + 1u;
    data += 1;
    size -= 1;
    std::vector<unsigned char> buffer(MobileSender::kMaxReplySize);
    u32 total = 0;
    for (size_t pos = 0; pos < size && total < buffer.size();)
    {
        const size_t n = std::min({step, size - pos, buffer.size() - total});
        // Segments are appended and the rule is asked again about the whole prefix, as a receiver
        // would do after each read.
        std::memcpy(buffer.data() + total, data + pos, n);
        pos += n;
        total += static_cast<u32>(n);
        u32 packetSize = 0;
        const MobileSender::ReplyState state =
            MobileSender::CheckReply(Parser(), buffer.data(), total, packetSize);
        if (state == MobileSender::REPLY_INVALID)
            return;
        if (state == MobileSender::REPLY_COMPLETE)
        {
            // Complete must mean that exactly the announced bytes are there: a segment that
            // overshoots the packet's end must not be reported as complete.
            if (packetSize != total || packetSize < 53 || packetSize > buffer.size())
                __builtin_trap();
            return;
        }
    }
}

void ReceiveOverSocket(const uint8_t* data, size_t size)
{
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0)
        return;
    // Sending from a second thread lets the receiver drain the socket meanwhile; on one thread, a
    // blocking send larger than the socket's buffer would wait forever.
    std::thread writer([&] {
        size_t pos = 0;
        while (pos < size)
        {
            const int n = CNetworkCommonDirector::RawBlockSend(fds[1], data + pos,
                                                               static_cast<u32>(size - pos));
            // Expected when the receiver stops early and closes its end while bytes are still
            // unsent.
            if (n < 0)
                break;
            pos += static_cast<size_t>(n);
        }
        ::shutdown(fds[1], SHUT_WR);
    });

    // One sender serves all inputs and is initialised again for each, so an earlier reply must not
    // affect a later one.
    static MobileSender sender;
    sender.Init(Parser(), nullptr, nullptr);
    MobileClient client("127.0.0.1", 1);
    FuzzRequest request(&client);
    const bool ok = sender.ProcessRecv(&request, fds[0]);
    ::close(fds[0]);
    // The read end has to be closed before this join, or a writer blocked on bytes nobody reads
    // would never return. The write end is closed after it, since the writer uses it until then.
    writer.join();
    ::close(fds[1]);

    if (ok)
    {
        const u32 packetSize = Parser()->GetPacketSize(request.reply());
        // Reading stops once the announced size has arrived, so trailing bytes may be unread.
        if (packetSize > size || packetSize < 53 ||
            std::memcmp(request.reply(), data, packetSize) != 0)
            __builtin_trap();
        // The parse result is ignored: arbitrary bytes need not form a valid message, they must
        // only be handled without a crash.
        bp::PmBasicInfo info;
        ProtoBufPacketParser::Parse<TarvoPacket>(Parser(), request.reply(), info);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadHeaderFields(data, size);
    AssembleInSegments(data, size);
    ReceiveOverSocket(data, size);
    return 0;
}
