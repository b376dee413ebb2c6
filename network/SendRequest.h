#pragma once

#include "foundation/GeneralPool.h"
#include "foundation/Types.h"

// One packet block queued for the sender thread, with how much of it has gone out. The block
// belongs to the request's owner (the connection's send queue) until it is freed after sending.
class SendRequest
{
public:
    DECLARE_POOLED_NEW_DELETE(SendRequest)

    SendRequest(const void* data, u32 length) : data_(data), length_(length), sent_(0) {}

    const void* GetData() const { return data_; }
    const unsigned char* GetSendDataPosition() const
    {
        return static_cast<const unsigned char*>(data_) + sent_;
    }
    u32 GetSendDataLength() const { return length_ - sent_; }
    void AddSentDataLength(u32 n) { sent_ += n; }
    bool IsEmpty() const { return sent_ == length_; }

private:
    const void* data_;
    u32 length_;
    u32 sent_;
};
