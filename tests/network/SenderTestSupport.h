#pragma once

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "network/MobileClient.h"
#include "network/MobileNetworkRequest.h"
#include "network/MobileSender.h"
#include "foundation/Memory.h"
#include "network/TarvoPacket.h"
#include "support/gameserver/FakeGameServer.h"

namespace sendertest {

inline TarvoPacketParser* Parser()
{
    return CSingleton<TarvoPacketParser>::Get();
}

// A request packet with the given command and a body of `bodyLength` counting bytes.
inline TarvoPacket* MakePacket(u16 command, u32 bodyLength, long long uid = 77)
{
    TarvoPacket* packet = BuildPacket<TarvoPacket>(Parser(), 0, command, 0u, 0, uid, bodyLength);
    for (u32 i = 0; i < bodyLength; ++i)
        packet->body()[i] = static_cast<u8>(i * 7 + 1);
    return packet;
}

inline std::vector<u8> BytesOf(const PacketHeader* packet)
{
    const u8* p = reinterpret_cast<const u8*>(packet);
    return std::vector<u8>(p, p + Parser()->GetPacketSize(packet));
}

// Records its outcome; OnError may run a hook (the pipeline's re-send does so).
class TestRequest : public MobileNetworkRequest
{
public:
    TestRequest(MobileClient* server, u16 command, u32 bodyLength = 10)
        : MobileNetworkRequest(server, MakePacket(command, bodyLength), bodyLength + 53)
    {
    }

    void OnRecv() override
    {
        thread = std::this_thread::get_id();
        recv_count.fetch_add(1);
    }
    void OnError() override
    {
        thread = std::this_thread::get_id();
        if (on_error)
            on_error(this);
        error_count.fetch_add(1);
    }
    void OnNotify(int) override {}

    bool done() const { return recv_count.load() + error_count.load() > 0; }

    std::atomic<int> recv_count{0};
    std::atomic<int> error_count{0};
    std::thread::id thread;
    std::function<void(TestRequest*)> on_error;
};

inline void CallOnRecv(MobileNetworkRequest* r)
{
    r->OnRecv();
}

inline void CallOnError(MobileNetworkRequest* r)
{
    r->OnError();
}

// Short timings for tests; the attempt rules stay as they are.
inline MobileSenderSettings FastSettings()
{
    MobileSenderSettings s;
    s.retry_interval_ms = 5;
    s.stall_sleep_ms = 1;
    s.socket_timeout_ms = 2000;
    s.idle_sleep_ms = 1;
    return s;
}

// A port on 127.0.0.1 on which nothing listens.
inline u16 ClosedPort()
{
    gameserver::FakeGameServer probe;
    probe.Start();
    return probe.port();
}

}  // namespace sendertest
