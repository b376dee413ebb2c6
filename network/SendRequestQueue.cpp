/*
 * Holds outgoing requests in two queues and drains both on destruction.
 */
#include "network/SendRequestQueue.h"

#include "foundation/Memory.h"

SendRequestQueue::SendRequestQueue()
{
    // The pool outlives every queue that returns requests to it.
    CSingleton<CGlobalGeneralPool<SendRequest, 64, 32>>::Get();
}

SendRequestQueue::~SendRequestQueue()
{
    Release(retry_);
    Release(normal_);
}

SendRequest* SendRequestQueue::Pop()
{
    SendRequest* request = nullptr;
    // Retries go first so that the rest of a partly sent packet precedes the next packet's bytes.
    if (retry_.TryPop(request))
        return request;
    if (normal_.TryPop(request))
        return request;
    return nullptr;
}

void SendRequestQueue::Release(ConcurrentQueue<SendRequest*>& queue)
{
    SendRequest* request = nullptr;
    while (queue.TryPop(request))
    {
        // The request does not free its block itself.
        FreeMemory(request->GetData());
        delete request;
    }
}
