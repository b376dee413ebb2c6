// One request/reply round trip to the fake game server on loopback: through MobileSender's thread
// (queue, connect, send, receive, close, callback), against the same exchange done by hand with
// plain blocking calls on the benchmark's thread.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "network/MobileClient.h"
#include "network/MobileNetworkRequest.h"
#include "network/MobileSender.h"
#include "foundation/Memory.h"
#include "network/TarvoPacket.h"
#include "support/gameserver/FakeGameServer.h"

namespace {

// The fake server is told to answer this command with kCommand + 1, that is 15.
const u16 kCommand = 14;
const u32 kRequestBody = 10;
const std::vector<uint8_t> kReplyBody(100, 0x5A);

TarvoPacketParser* Parser()
{
    return CSingleton<TarvoPacketParser>::Get();
}

// A request for a single exchange, living on the stack of one iteration. The callbacks only store
// a result, which the benchmark's thread polls.
class BenchRequest : public MobileNetworkRequest
{
public:
    // The length given is 53 + 10 = 63 bytes, the same as the plain benchmark sends, so both put
    // equal requests on the wire.
    explicit BenchRequest(MobileClient* client)
        : MobileNetworkRequest(client, BuildPacket<TarvoPacket>(Parser(), 0, kCommand, 0u, 0, 1LL,
                                                                kRequestBody),
                               53 + kRequestBody)
    {
    }
    void OnRecv() override { finished.store(1); }
    void OnError() override { finished.store(2); }
    void OnNotify(int) override {}
    // 0 while pending, 1 after a reply, 2 after an error. Atomic because the sender's thread
    // writes it while the benchmark's thread reads.
    std::atomic<int> finished{0};
};

// Init takes plain function pointers, so these two forward to the virtual methods.
void CallOnRecv(MobileNetworkRequest* r) { r->OnRecv(); }
void CallOnError(MobileNetworkRequest* r) { r->OnError(); }

void BM_MobileSenderRoundTrip(benchmark::State& state)
{
    gameserver::FakeGameServer server;
    if (!server.Start())
    {
        state.SkipWithError("server did not start");
        return;
    }
    server.On(kCommand, gameserver::ServerReply::Body(kCommand + 1, kReplyBody));
    server.StartBackground();
    MobileClient client("127.0.0.1", server.port());
    MobileSender sender;
    // The parser and callbacks are set before the thread that works with them starts.
    sender.Init(Parser(), &CallOnRecv, &CallOnError);
    sender.StartThread();

    for (auto _ : state)
    {
        // Built inside the loop, so constructing the packet is part of the measured time; the
        // plain benchmark builds its packet once, before timing.
        BenchRequest request(&client);
        sender.SendAndRecv(&request);
        // Yielding avoids the wake-up delay a sleep would add to the result. The bound ends the
        // wait if no callback ever comes.
        for (int spins = 0; request.finished.load() == 0 && spins < 50000000; ++spins)
            std::this_thread::yield();
        // Covers both an error (2) and a wait that ran out (still 0).
        if (request.finished.load() != 1)
        {
            state.SkipWithError("exchange failed");
            break;
        }
    }
    sender.Terminate();
    server.StopBackground();
}
// The work is spread over several threads, so the CPU time of this one would not describe the
// round trip.
BENCHMARK(BM_MobileSenderRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PlainBlockingRoundTrip(benchmark::State& state)
{
    gameserver::FakeGameServer server;
    if (!server.Start())
    {
        state.SkipWithError("server did not start");
        return;
    }
    server.On(kCommand, gameserver::ServerReply::Body(kCommand + 1, kReplyBody));
    server.StartBackground();
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(server.port());
    TarvoPacket* packet = BuildPacket<TarvoPacket>(Parser(), 0, kCommand, 0u, 0, 1LL, kRequestBody);
    // 53 + 100 = 153 bytes. The receive loop counts up to this figure and does not read the
    // header.
    const size_t replySize = 53 + kReplyBody.size();
    std::vector<unsigned char> buffer(replySize);

    for (auto _ : state)
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        // The chain stops at the first failure, and a short send counts as one.
        bool ok = fd != -1 && ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 &&
                  ::send(fd, packet, 53 + kRequestBody, MSG_NOSIGNAL) == ssize_t(53 + kRequestBody);
        size_t total = 0;
        // TCP may deliver the reply in pieces, for example 53 bytes and then 100, so reading goes
        // on at the offset reached. A close before byte 153 returns zero and fails the exchange.
        while (ok && total < replySize)
        {
            const ssize_t n = ::recv(fd, buffer.data() + total, replySize - total, 0);
            ok = n > 0;
            if (ok)
                total += size_t(n);
        }
        if (fd != -1)
            ::close(fd);
        if (!ok)
        {
            state.SkipWithError("exchange failed");
            break;
        }
    }
    FreeMemory(packet);
    server.StopBackground();
}
BENCHMARK(BM_PlainBlockingRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
