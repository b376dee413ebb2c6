#pragma once
// One request to the game server, a class per call site (C is that site's reply closure). It
// carries the packet through the sender thread and brings the outcome back to the main thread:
// a reply is posted to PacketReceiverNode and handed to the closure there; a failed receive is
// sent again as a header-only packet, at most 20 times, at the head of the queue; every other
// failure ends in the network error path. Objects come from a pool of their own class.

#include <cstring>

#include "engine/base/Ref.h"
#include "foundation/GeneralPool.h"
#include "foundation/Memory.h"
#include "foundation/Singleton.h"
#include "net/MobileNetwork.h"
#include "net/PacketReceiverNode.h"
#include "network/MobileNetworkRequest.h"
#include "network/MobileSender.h"
#include "network/TarvoPacket.h"

// The number of re-sends a request may make after failed receives.
constexpr u32 kMaxResends = 20;

template <class C>
class DovraMobileNetworkRequest_Func : public engine::Ref, public MobileNetworkRequest {
public:
    typedef CGlobalGeneralPool<DovraMobileNetworkRequest_Func<C>, 64, 32> Pool;

    DovraMobileNetworkRequest_Func(MobileClient* server, PacketHeader* packet, const C& closure)
        : MobileNetworkRequest(server, packet, CSingleton<TarvoPacketParser>::Get()->GetPacketSize(packet)),
          closure_(closure) {}

    static void* operator new(std::size_t) { return CSingleton<Pool>::Get()->Alloc(); }
    static void operator delete(void* p) { CSingleton<Pool>::Get()->Free(p); }

    // Sender thread: hand the reply to the main thread.
    void OnRecv() override {
        PacketReceiverNode::instance()->PostCallback(
            this,
            static_cast<PacketReceiverNode::PostedCallback>(&DovraMobileNetworkRequest_Func::CallbackRecv),
            reply(),
            static_cast<PacketReceiverNode::PostedCallback>(&DovraMobileNetworkRequest_Func::Discard));
    }

    // Sender thread: a failed receive is tried again as a header-only packet with the same token;
    // anything else, or the 21st failure, goes to the main thread as a failure.
    void OnError() override {
        if (status() == MOBILE_STATUS_RECV_FAILED && retry_count_ < kMaxResends) {
            TarvoPacket* resend = BuildPacket<TarvoPacket>(CSingleton<TarvoPacketParser>::Get(), -2, -1, 53u, 0,
                                                           CSingleton<MobileNetwork>::Get()->uid(), 0u);
            if (resend != nullptr) {
                ++retry_count_;
                resend->set_token(static_cast<const TarvoPacket*>(packet())->token());
                ReplacePacket(resend, TarvoPacket::kHeaderSize);
                CSingleton<MobileSender>::Get()->SendAndRecvFirst(this);
                return;
            }
        }
        PacketReceiverNode::instance()->PostCallback(
            this,
            static_cast<PacketReceiverNode::PostedCallback>(&DovraMobileNetworkRequest_Func::CallbackError),
            reinterpret_cast<void*>(static_cast<intptr_t>(status())),
            static_cast<PacketReceiverNode::PostedCallback>(&DovraMobileNetworkRequest_Func::Discard));
    }

    void OnNotify(int) override {}

    // Main thread: the reply step, then the pipeline's reference goes.
    void CallbackRecv(void* reply) {
        closure_.OnReply(static_cast<PacketHeader*>(reply));
        release();
    }

    // Main thread: the error path; the closure never runs.
    void CallbackError(void*) {
        CSingleton<MobileNetwork>::Get()->ErrorCallback(this);
        release();
    }

    // Main thread: the completion was dropped unrun; the pipeline's reference goes.
    void Discard(void*) { release(); }

    u32 retry_count() const { return retry_count_; }

private:
    C closure_;
    u32 retry_count_ = 0;
};
