#pragma once

#include "foundation/Types.h"
#include "network/MobileSenderSettings.h"

class MobileNetworkRequest;

// The blocking client's socket steps. Each takes the request whose status it sets on failure.

// Sets the socket-level receive and send time-outs.
void MobileSetSocketOption(int socket, u32 timeoutMs = MobileSenderSettings().socket_timeout_ms);

// A blocking TCP socket with the time-outs applied; -1 (status 3) when none could be created.
int MobileCreateSocket(MobileNetworkRequest* request,
                       u32 timeoutMs = MobileSenderSettings().socket_timeout_ms);

// Connects to the request's server; false (status 2) on failure.
bool ConnectToServer(MobileNetworkRequest* request, int socket);

// Writes the rest of the request packet from request->sent(). False with status 4 on a write
// error, or status 6 once 100 writes of this send have written nothing (each followed by a pause
// of stallSleepMs).
bool SendToServer(MobileNetworkRequest* request, int socket,
                  u32 stallSleepMs = MobileSenderSettings().stall_sleep_ms);

enum
{
    kMobileSendStallLimit = 100,
};

void CloseSocket(int socket);

// Unless the socket is -1: shuts down both directions, then closes it.
void ClearSocket(int socket);
