#pragma once
// The one way to send a request to the game server. A screen or model fills a request message,
// hands over a callback taking the typed response, and says whether the loading overlay is to
// cover the screen meanwhile (silent false). The reply arrives on the main thread: the overlay
// goes, the body is parsed as Resp and, if it parses, the callback runs with it. A failed
// request never runs the callback; it ends in the network-error scene.
//
// Callbacks that touch a screen capture it through RetainedRef, so it lives until they ran.

#include <cstring>

#include "net/DovraMobileNetworkRequest_Func.h"
#include "net/MobileNetwork.h"
#include "net/PacketReceiverNode.h"
#include "network/ProtoBufPacketParser.h"
#include "network/TarvoPacket.h"
#include "protocol_zolt/category.pb.h"
#include "shell/UserInfo.h"

namespace zolt_net {

// Logs a reply whose command is not the expected response's (numbers only).
void LogReplyCommandMismatch(unsigned expected, unsigned received);
// A send that could not even be queued (no client yet, no packet memory): the error path on
// the next frame, as for a failed request.
void FailUnsent();

template <class Resp>
bool ParseReply(PacketHeader* reply, Resp& response) {
    TarvoPacketParser* parser = CSingleton<TarvoPacketParser>::Get();
    const unsigned expected = static_cast<unsigned>(response.command());
    const unsigned received = parser->GetPacketCommand(reply);
    if (expected != received) LogReplyCommandMismatch(expected, received);
    return ProtoBufPacketParser::Parse<TarvoPacket>(parser, reply, response);
}

}  // namespace zolt_net

// The closure of SendZoltPacket: the caller's callback and the silent flag.
template <class Resp, class F>
struct ZoltReplyClosure {
    F callback;
    bool silent;

    void OnReply(PacketHeader* reply) {
        if (!silent) PacketReceiverNode::instance()->HideOverlay();
        Resp response;
        if (zolt_net::ParseReply(reply, response)) callback(response);
    }
};

// The closure of SendTarvoPacket (sign-up): the callback only. A body that does not parse goes
// to the network error path.
template <class Resp, class F>
struct TarvoReplyClosure {
    F callback;

    void OnReply(PacketHeader* reply) {
        PacketReceiverNode::instance()->HideOverlay();
        Resp response;
        if (zolt_net::ParseReply(reply, response))
            callback(response);
        else
            CSingleton<MobileNetwork>::Get()->ErrorCallback(nullptr);
    }
};

// Stamps and queues: connect restarts the sequence with a zero token; every other command
// carries the session token; both then take the next sequence number.
template <class C>
void SendZoltRequest(TarvoPacket* packet, const C& closure) {
    MobileClient* server = CSingleton<MobileNetwork>::Get()->GetMobileClient();
    if (packet == nullptr || server == nullptr) {
        FreeMemory(packet);
        zolt_net::FailUnsent();
        return;
    }
    auto* request = new DovraMobileNetworkRequest_Func<C>(server, packet, closure);
    const u16 command = packet->command();
    if (command == pt::REQUEST_CONNECT || command == pt::REQUEST_SIGN_UP) {
        UserInfo::instance()->InitSequence();
    } else {
        packet->set_token(reinterpret_cast<const u8*>(UserInfo::instance()->GetToken()));
    }
    packet->set_sequence(UserInfo::instance()->IncSequence());
    CSingleton<MobileSender>::Get()->SendAndRecv(request);
}

// The sign-up's send step: neither token nor sequence.
template <class C>
void SendTarvoRequest(TarvoPacket* packet, const C& closure) {
    MobileClient* server = CSingleton<MobileNetwork>::Get()->GetMobileClient();
    if (packet == nullptr || server == nullptr) {
        FreeMemory(packet);
        zolt_net::FailUnsent();
        return;
    }
    CSingleton<MobileSender>::Get()->SendAndRecv(new DovraMobileNetworkRequest_Func<C>(server, packet, closure));
}

template <class Resp, class Req, class F>
void SendZoltPacket(Req& request, const F& onReply, bool silent) {
    if (!silent) PacketReceiverNode::instance()->ShowOverlay();
    const ZoltReplyClosure<Resp, F> closure{onReply, silent};
    SendZoltRequest(MakeTarvoPacket(0, CSingleton<MobileNetwork>::Get()->uid(), request), closure);
}

template <class Resp, class Req, class F>
void SendTarvoPacket(Req& request, const F& onReply) {
    PacketReceiverNode::instance()->ShowOverlay();
    const TarvoReplyClosure<Resp, F> closure{onReply};
    SendTarvoRequest(MakeTarvoPacket(0, CSingleton<MobileNetwork>::Get()->uid(), request), closure);
}
