#pragma once
// The game's side of the connection to the game server: the server's address, the sender thread,
// the uid every packet header carries, and the callback a failed request ends in.

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Singleton.h"
#include "foundation/Types.h"

class MobileClient;
class MobileNetworkRequest;

class MobileNetwork : public CSingleton<MobileNetwork> {
public:
    typedef void (*ErrorCallbackFunc)(MobileNetworkRequest*);

    MobileNetwork();
    ~MobileNetwork();

    // Stores the address and the error callback, starts the sender thread (once) and binds the
    // requests sent from now on to a new client for the address. Always 1. Main thread.
    int Init(const char* host, u16 port, ErrorCallbackFunc errorCallback);
    // Stops the sender thread; requests still queued are never sent.
    void Quit();
    // Test seam, after Quit: back to the state before the first Init (no client, uid -1, no
    // callback). Clients made so far stay owned, for requests still bound to them.
    void Reset();
    // Calls the stored error callback; before Init, the game's own one. Main thread.
    void ErrorCallback(MobileNetworkRequest* request);

    long long uid() const { return uid_.load(); }
    void set_uid(long long uid) { uid_.store(uid); }
    // The client of the latest Init, or null before the first.
    MobileClient* GetMobileClient() const { return client_.load(); }
    const std::string& host() const { return host_; }
    u16 port() const { return port_; }

private:
    std::string host_;
    u16 port_ = 0;
    std::atomic<MobileClient*> client_{nullptr};
    std::atomic<long long> uid_{-1};
    ErrorCallbackFunc error_callback_ = nullptr;
    // Every client made, kept for requests still bound to an older one.
    std::vector<std::unique_ptr<MobileClient>> clients_;
};

// The sender's two callbacks: the request's OnRecv and OnError. Sender thread.
void CallRequestOnRecv(MobileNetworkRequest* request);
void CallRequestOnError(MobileNetworkRequest* request);

// The game's network error callback: changes to the network-error scene.
void ZoltNetworkErrorCallbackFunc(MobileNetworkRequest* request);
