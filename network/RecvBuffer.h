#pragma once

#include <cstring>

#include "foundation/Types.h"

// A connection's receive buffer. Bytes are read into a 64 KiB window at the front of the array
// and cut into packets in place; a partial packet left after a receive is moved to the front.
class CRecvBuffer
{
public:
    enum
    {
        kBufferSize = 131076,
        kRecvWindow = 65536,
    };

    CRecvBuffer() : parse_index_(0), recv_index_(0) {}

    unsigned char* GetDataRecvPtr() { return data_ + recv_index_; }
    int GetAvailableSize() const { return kRecvWindow - recv_index_; }
    unsigned char* GetDataParsePtr() { return data_ + parse_index_; }
    int GetCurrentDataSize() const { return recv_index_ - parse_index_; }

    void UpdateRecvIndex(int n) { recv_index_ += n; }
    // Once every received byte has been parsed the buffer starts over at the front.
    void UpdateParseIndex(int n)
    {
        parse_index_ += n;
        if (parse_index_ >= recv_index_)
        {
            parse_index_ = 0;
            recv_index_ = 0;
        }
    }
    void MoveUpRemainData()
    {
        const int remain = GetCurrentDataSize();
        if (parse_index_ != 0 && remain > 0)
            std::memmove(data_, data_ + parse_index_, static_cast<size_t>(remain));
        parse_index_ = 0;
        recv_index_ = remain;
    }

    int GetParseIndex() const { return parse_index_; }
    int GetRecvIndex() const { return recv_index_; }

private:
    unsigned char data_[kBufferSize];
    int parse_index_;
    int recv_index_;
};
