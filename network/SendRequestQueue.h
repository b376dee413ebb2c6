#pragma once

#include "foundation/ConcurrentQueue.h"
#include "network/SendRequest.h"

// A connection's outgoing requests: the normal queue, and the retry queue that gives a partly
// written or refused request back to the front.
class SendRequestQueue
{
public:
    SendRequestQueue();
    // Frees the blocks of the requests still queued and releases the requests.
    ~SendRequestQueue();
    SendRequestQueue(const SendRequestQueue&) = delete;
    SendRequestQueue& operator=(const SendRequestQueue&) = delete;

    void Push(SendRequest* request) { normal_.Push(request); }
    void PushFailedRequest(SendRequest* request) { retry_.Push(request); }
    // The front of the retry queue, else of the normal queue, else null.
    SendRequest* Pop();

private:
    static void Release(ConcurrentQueue<SendRequest*>& queue);

    ConcurrentQueue<SendRequest*> normal_;
    ConcurrentQueue<SendRequest*> retry_;
};
