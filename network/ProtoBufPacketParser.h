#pragma once

#include "foundation/Types.h"
#include "network/PacketHeader.h"

namespace google {
namespace protobuf {
class Message;
}
}

// Reads Protocol Buffers bodies from behind a packet header.
class ProtoBufPacketParser
{
public:
    // Parses exactly `length` bytes at `data` into `message`; false on malformed input or
    // missing required fields.
    static bool ParseFromArray(const void* data, u32 length, google::protobuf::Message& message);

    static u32 GetPacketSize(PacketHeaderParser* parser, const PacketHeader* packet);

    // Parses the body of a packet whose header type is H: the bytes from sizeof(H) up to the
    // packet's total size. A total size below sizeof(H) is rejected.
    template <class H>
    static bool Parse(PacketHeaderParser* parser, const PacketHeader* packet,
                      google::protobuf::Message& message)
    {
        const u32 total = GetPacketSize(parser, packet);
        if (total < sizeof(H))
            return false;
        const unsigned char* body = reinterpret_cast<const unsigned char*>(packet) + sizeof(H);
        return ParseFromArray(body, total - static_cast<u32>(sizeof(H)), message);
    }
};

// Writes the wire form of `message` into buffer[0, length). The caller has asked the message for
// its byte size first (which fills the cached sizes) and passes a buffer of at least that size.
// The output stream is finished before this returns, so the buffer may be read at once.
void SerializeMessage(void* buffer, u32 length, const google::protobuf::Message& message);
