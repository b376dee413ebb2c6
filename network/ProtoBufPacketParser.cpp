/*
 * Bridges raw packet bytes and Protocol Buffers messages through streams laid directly over the
 * caller's memory, so neither direction allocates a body buffer of its own.
 */
#include "network/ProtoBufPacketParser.h"

#include <climits>

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <google/protobuf/message.h>

bool ProtoBufPacketParser::ParseFromArray(const void* data, u32 length,
                                          google::protobuf::Message& message)
{
    // The array stream takes an int, so a larger length would turn negative in the cast.
    if (length > static_cast<u32>(INT_MAX))
        return false;
    google::protobuf::io::ArrayInputStream array(data, static_cast<int>(length),
                                                 static_cast<int>(length));
    google::protobuf::io::CodedInputStream coded(&array);
    return message.ParseFromCodedStream(&coded);
}

u32 ProtoBufPacketParser::GetPacketSize(PacketHeaderParser* parser, const PacketHeader* packet)
{
    return parser->GetPacketSize(packet);
}

void SerializeMessage(void* buffer, u32 length, const google::protobuf::Message& message)
{
    if (length > static_cast<u32>(INT_MAX))
        return;
    google::protobuf::io::ArrayOutputStream array(buffer, static_cast<int>(length));
    // The coded stream buffers internally; its destruction at the end of this scope flushes the
    // last bytes into `buffer`.
    google::protobuf::io::CodedOutputStream coded(&array);
    // Writes the sizes cached by the caller's earlier size call instead of computing them again;
    // changing the message in between would make the nested length prefixes wrong.
    message.SerializeWithCachedSizes(&coded);
}
