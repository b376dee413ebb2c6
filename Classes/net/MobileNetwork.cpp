/*
 * Connects the game to the sender thread. Init gives the sender two plain functions that forward
 * each outcome to the request's own OnRecv or OnError, and a failure that ends there comes back
 * through ErrorCallback. The current client and the uid are atomics, so they can be read from the
 * sender thread too.
 */
#include "net/MobileNetwork.h"

#include "net/PacketReceiverNode.h"
#include "network/MobileClient.h"
#include "network/MobileNetworkRequest.h"
#include "network/MobileSender.h"
#include "network/TarvoPacket.h"
#include "shell/SceneManager.h"

MobileNetwork::MobileNetwork() = default;

MobileNetwork::~MobileNetwork() = default;

int MobileNetwork::Init(const char* host, u16 port, ErrorCallbackFunc errorCallback) {
    host_ = host != nullptr ? host : "";
    port_ = port;
    error_callback_ = errorCallback;
    // The node is made here, on the main thread: the sender thread posts completions to it.
    PacketReceiverNode::instance();
    MobileSender* sender = CSingleton<MobileSender>::Get();
    sender->Init(CSingleton<TarvoPacketParser>::Get(), CallRequestOnRecv, CallRequestOnError);
    sender->StartThread();
    // A second Init adds a client and keeps the older ones, so requests bound to those still point
    // to a live object. The current pointer switches only once the new client is stored.
    clients_.push_back(std::make_unique<MobileClient>(host_.c_str(), port_));
    client_.store(clients_.back().get());
    return 1;
}

void MobileNetwork::Quit() { CSingleton<MobileSender>::Get()->Terminate(); }

void MobileNetwork::Reset() {
    host_.clear();
    port_ = 0;
    error_callback_ = nullptr;
    client_.store(nullptr);
    uid_.store(-1);
}

void MobileNetwork::ErrorCallback(MobileNetworkRequest* request) {
    if (error_callback_)
        error_callback_(request);
    else
        ZoltNetworkErrorCallbackFunc(request);
}

void CallRequestOnRecv(MobileNetworkRequest* request) { request->OnRecv(); }

void CallRequestOnError(MobileNetworkRequest* request) { request->OnError(); }

void ZoltNetworkErrorCallbackFunc(MobileNetworkRequest*) {
    SceneManager::instance()->ChangeScene(SCENE_NETWORK_ERROR);
}
