/*
 * Covers the step between protobuf messages and packets in both directions. MakeTarvoPacket and
 * SerializeMessage turn a message into header and body bytes, which are compared with fixed bytes
 * or with protobuf's own output. ProtoBufPacketParser::Parse goes the other way, taking the body
 * length from the header's size field, so ReplyBlock can make that field disagree with the real
 * data. Packets from MakeTarvoPacket belong to the caller and are released with FreeMemory.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/Memory.h"
#include "network/ProtoBufPacketParser.h"
#include "network/TarvoPacket.h"
#include "protocol_zolt/packet.pb.h"

namespace {

TarvoPacketParser* Parser()
{
    return CSingleton<TarvoPacketParser>::Get();
}

std::vector<u8> Bytes(const void* p, size_t n)
{
    const u8* b = static_cast<const u8*>(p);
    return std::vector<u8>(b, b + n);
}

TEST(MakeTarvoPacket, HeartPurchaseRequestMatchesTheWorkedExample)
{
    bp::PmRequestGameHeartPurchase request;
    request.set_packet_type(pt::TO_SERVER);
    request.set_command(pt::REQUEST_GAME_HEART_PURCHASE);
    request.set_uid(7);
    request.set_game_id(bi::kLomariZolt);
    request.set_select_option(1);

    TarvoPacket* packet = MakeTarvoPacket(0, 7, request);
    ASSERT_NE(packet, nullptr);
    packet->set_sequence(3);  // the send step's stamp

    // Integers are little-endian: command 14 is 0E 00, and the total size is 53 + 10 = 63, or 3F
    // 00 00 00.
    std::vector<u8> expected = {0x00, 0x00, 0x0E, 0x00, 0x3F, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00};
    expected.insert(expected.end(), 12, 0x00);
    const u8 uid[8] = {0x07, 0, 0, 0, 0, 0, 0, 0};
    expected.insert(expected.end(), uid, uid + 8);
    expected.insert(expected.end(), 21, 0x00);  // token not stamped, flag clear
    // The body has one tag-and-value pair for each of the five fields set above. Fields explicitly
    // set to zero are written as well, which is why the body is 10 bytes long.
    const u8 body[10] = {0x08, 0x00, 0x10, 0x0E, 0x18, 0x07, 0x20, 0x00, 0x28, 0x01};
    expected.insert(expected.end(), body, body + 10);
    EXPECT_EQ(Bytes(packet, 63), expected);

    bp::PmRequestGameHeartPurchase back;
    EXPECT_TRUE(ProtoBufPacketParser::Parse<TarvoPacket>(Parser(), packet, back));
    EXPECT_EQ(back.SerializeAsString(), request.SerializeAsString());
    FreeMemory(packet);
}

TEST(MakeTarvoPacket, MessageWithoutWireBytesGivesHeaderOnlyPacket)
{
    // No field is set, so the body is empty. The type and command checked below therefore come
    // from the message class itself and not from a setter call.
    bp::PmRequestResendPacket request;
    TarvoPacket* packet = MakeTarvoPacket(0, -1, request);
    ASSERT_NE(packet, nullptr);
    EXPECT_EQ(packet->size(), 53u);
    EXPECT_EQ(packet->type(), pt::TO_SERVER);
    EXPECT_EQ(packet->command(), pt::REQUEST_RESEND_PACKET);
    EXPECT_EQ(packet->uid(), -1);
    EXPECT_EQ(packet->sequence(), 0u);
    EXPECT_EQ(Bytes(packet->token(), 20), std::vector<u8>(20, 0));
    FreeMemory(packet);
}

// A reply block: header plus the given body, total size as given (defaults to the real one).
std::vector<u8> ReplyBlock(const std::string& body, long long announced = -1)
{
    std::vector<u8> block(53 + body.size());
    new (block.data()) TarvoPacket(1, 2, 0, 0, 0);
    std::memcpy(block.data() + 53, body.data(), body.size());
    // Overwrites the size written by the constructor. With 53 + 5 announced, the parser may use
    // only 5 body bytes, however many follow in the block.
    TarvoPacket::Write32(block.data() + 4,
                         announced < 0 ? static_cast<u32>(block.size()) : static_cast<u32>(announced));
    return block;
}

TEST(ProtoBufPacketParser, ParsesExactlyTheBodyBehindTheHeader)
{
    bp::PmBasicInfo info;
    info.set_success(true);
    info.set_secure_token(std::string(20, 'k'));
    info.set_sync_time(123456789);
    const std::string wire = info.SerializeAsString();

    {
        std::vector<u8> block = ReplyBlock(wire);
        bp::PmBasicInfo parsed;
        ASSERT_TRUE(ProtoBufPacketParser::Parse<TarvoPacket>(
            Parser(), reinterpret_cast<PacketHeader*>(block.data()), parsed));
        EXPECT_EQ(parsed.sync_time(), 123456789);
        EXPECT_EQ(parsed.secure_token(), std::string(20, 'k'));
    }

    // Required fields decide the two empty bodies: the same zero bytes parse for one message and
    // fail for the other. Five 0xFF bytes all have the varint continuation bit set, so the first
    // tag never ends. An announced size of 40 must be refused before 53 is subtracted, since 40 -
    // 53 would wrap to a huge unsigned length.
    const struct
    {
        const char* name;
        std::vector<u8> block;
        bool basicInfo;  // parse as PmBasicInfo (required fields) or PmResponseSignup (none)
        bool ok;
    } cases[] = {
        {"empty body, no required fields", ReplyBlock(""), false, true},
        {"empty body, required fields missing", ReplyBlock(""), true, false},
        {"malformed body", ReplyBlock("\xFF\xFF\xFF\xFF\xFF"), false, false},
        {"body cut short by the size field", ReplyBlock(wire, 53 + 5), true, false},
        {"size field below the header", ReplyBlock(wire, 40), true, false},
    };
    for (const auto& c : cases)
    {
        const PacketHeader* packet = reinterpret_cast<const PacketHeader*>(c.block.data());
        bp::PmBasicInfo info2;
        bp::PmResponseSignup signup;
        // The cast gives both branches of the conditional the type Message&. The two generated
        // classes have no conversion to each other, so without it the expression would not
        // compile.
        google::protobuf::Message& message =
            c.basicInfo ? static_cast<google::protobuf::Message&>(info2) : signup;
        EXPECT_EQ(ProtoBufPacketParser::Parse<TarvoPacket>(Parser(), packet, message), c.ok)
            << c.name;
    }
}

TEST(SerializeMessage, WritesNoMoreThanTheByteSize)
{
    bp::PmRequestGameHeartPurchase request;
    request.set_uid(123456789012LL);
    request.set_game_id(bi::kLomariZolt);
    request.set_select_option(3);
    const u32 n = static_cast<u32>(request.ByteSizeLong());
    // Eight guard bytes of 0xEE follow the room for the message. They must be unchanged
    // afterwards, so a write past n shows up without relying on a crash.
    std::vector<u8> buffer(n + 8, 0xEE);
    SerializeMessage(buffer.data(), n, request);
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + n), request.SerializeAsString());
    EXPECT_EQ(std::vector<u8>(buffer.begin() + n, buffer.end()), std::vector<u8>(8, 0xEE));
}

}  // namespace
