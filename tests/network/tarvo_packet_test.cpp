/*
 * Pins the 53-byte packet header byte for byte, both as the builders write it and as
 * TarvoPacketParser reads it. BuildPacket returns a block that the tests release with FreeMemory,
 * while BuildPacketNoAlloc writes into a buffer the test supplies. Sequence and token are stamped
 * after building, so a fresh header has them as zero. The parser tests work on raw bytes instead,
 * which keeps a mistake shared by writer and reader from going unnoticed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/Memory.h"
#include "network/TarvoPacket.h"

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

// Gives 20 different bytes, 0xA0 to 0xB3, so a token that is shifted, cut short or reversed cannot
// compare equal.
std::vector<u8> Token()
{
    std::vector<u8> token(20);
    for (int i = 0; i < 20; ++i)
        token[i] = static_cast<u8>(0xA0 + i);
    return token;
}

TEST(TarvoPacket, WorkedHeaderExampleByteForByte)
{
    // Heart purchase (command 14), 10-byte body, uid 7, sequence 3.
    TarvoPacket* packet = BuildPacket<TarvoPacket>(Parser(), 0, 14, 63u, 0LL, 7LL, 10u);
    ASSERT_NE(packet, nullptr);
    packet->set_sequence(3);
    const std::vector<u8> token = Token();
    packet->set_token(token.data());
    const u8 body[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    std::memcpy(packet->body(), body, sizeof(body));

    // Offsets in the header: type 0, command 2, total size 4, sequence 8, size before compression
    // 12, reserved id 16, uid 24, token 32, compressed flag 52. The body starts at 53.
    std::vector<u8> expected = {0x00, 0x00, 0x0E, 0x00, 0x3F, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00};
    expected.insert(expected.end(), 4, 0x00);   // size before compression
    expected.insert(expected.end(), 8, 0x00);   // reserved id
    const u8 uid[8] = {0x07, 0, 0, 0, 0, 0, 0, 0};
    expected.insert(expected.end(), uid, uid + 8);
    expected.insert(expected.end(), token.begin(), token.end());
    expected.push_back(0x00);  // compressed flag
    expected.insert(expected.end(), body, body + 10);

    ASSERT_EQ(expected.size(), 63u);
    EXPECT_EQ(Bytes(packet, 63), expected);
    EXPECT_EQ(Parser()->GetPacketSize(packet), 63u);
    FreeMemory(packet);
}

TEST(TarvoPacket, ResendPacketIsExactly53Bytes)
{
    // Each byte of this uid is different, so the expected bytes 08 down to 01 prove the
    // little-endian order of the 64-bit field.
    TarvoPacket* packet = BuildPacket<TarvoPacket>(Parser(), -2, -1, 53u, 0, 0x0102030405060708LL, 0u);
    ASSERT_NE(packet, nullptr);
    const std::vector<u8> token = Token();
    packet->set_token(token.data());

    std::vector<u8> expected = {0xFE, 0xFF, 0xFF, 0xFF, 0x35, 0x00, 0x00, 0x00};
    expected.insert(expected.end(), 16, 0x00);  // sequence, size before compression, reserved
    const u8 uid[8] = {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01};
    expected.insert(expected.end(), uid, uid + 8);
    expected.insert(expected.end(), token.begin(), token.end());
    expected.push_back(0x00);
    EXPECT_EQ(Bytes(packet, 53), expected);
    // The getters return unsigned 16-bit values, so the -2 and -1 passed in come back as 65534 and
    // 65535.
    EXPECT_EQ(packet->type(), 0xFFFE);
    EXPECT_EQ(packet->command(), 0xFFFF);
    FreeMemory(packet);
}

TEST(TarvoPacket, NegativeIdsAreWrittenWithTheirSign)
{
    // Left uninitialised on purpose: the zeros expected from byte 32 on can only be relied on if
    // the builder writes them.
    u8 buffer[53];
    TarvoPacket* packet =
        BuildPacketNoAlloc<TarvoPacket>(Parser(), 0, 0, 53u, -2, -1LL, buffer, 0u);
    EXPECT_EQ(packet->reserved(), -2);
    EXPECT_EQ(packet->uid(), -1);
    // Bytes 16 to 23 hold -2, which is FE followed by seven FF, and bytes 24 to 31 hold -1, all
    // FF. Widening -2 without its sign would leave zeros in bytes 20 to 23.
    for (int i = 16; i < 32; ++i)
        EXPECT_EQ(buffer[i], i == 16 ? 0xFE : 0xFF) << "byte " << i;
    // A fresh header carries sequence 0, an all-zero token and no compression.
    EXPECT_EQ(packet->sequence(), 0u);
    for (int i = 32; i < 53; ++i)
        EXPECT_EQ(buffer[i], 0) << "byte " << i;
}

// The size argument has no effect on the header. For example, 999 with a 10-byte body gives 63,
// and 63 with a 100-byte body gives 153.
TEST(TarvoPacket, TotalSizeIsBodyLengthPlusHeaderWhateverTheSizeArgument)
{
    struct Case
    {
        u32 sizeArgument;
        u32 bodyLength;
    } cases[] = {{53, 0}, {999, 10}, {0, 10}, {63, 100}};
    for (const Case& c : cases)
    {
        // The 0xCC fill makes a write by the builder into the body area visible.
        std::vector<u8> buffer(53 + c.bodyLength, 0xCC);
        TarvoPacket* packet = BuildPacketNoAlloc<TarvoPacket>(Parser(), 0, 5, c.sizeArgument, 0, 1,
                                                              buffer.data(), c.bodyLength);
        EXPECT_EQ(Parser()->GetPacketSize(packet), c.bodyLength + 53) << c.sizeArgument;
        // The body is left as it was.
        for (u32 i = 53; i < buffer.size(); ++i)
            ASSERT_EQ(buffer[i], 0xCC);
    }
}

TEST(TarvoPacketParser, ReadsAndWritesFieldsAtAnyAddress)
{
    EXPECT_EQ(Parser()->GetPacketHeaderSize(), 53u);
    // The offsets 0 to 7 cover every alignment of a field of up to 8 bytes, so access that depends
    // on aligned addresses is exercised too.
    for (size_t offset = 0; offset < 8; ++offset)
    {
        std::vector<u8> block(offset + 53, 0);
        u8* p = block.data() + offset;
        // The last byte, 0x84, has its top bit set, so the size before compression reads back as
        // 0x84030201 only if the bytes are joined as unsigned values.
        const u8 header[16] = {0x34, 0x12, 0x78, 0x56, 0x35, 0x00, 0x00, 0x00,
                               0xEF, 0xBE, 0xAD, 0xDE, 0x01, 0x02, 0x03, 0x84};
        std::memcpy(p, header, sizeof(header));
        PacketHeader* h = reinterpret_cast<PacketHeader*>(p);
        EXPECT_EQ(Parser()->GetPacketCategory(h), 0x1234) << offset;
        EXPECT_EQ(Parser()->GetPacketCommand(h), 0x5678) << offset;
        EXPECT_EQ(Parser()->GetPacketSize(h), 53u) << offset;
        EXPECT_EQ(Parser()->GetPacketSizeBeforeCompressing(h), 0x84030201u) << offset;

        Parser()->SetPacketSize(h, 0xA1B2C3D4u);
        Parser()->SetPacketSizeBeforeCompressing(h, 0x11223344u);
        const u8 written[8] = {0xD4, 0xC3, 0xB2, 0xA1, 0x44, 0x33, 0x22, 0x11};
        EXPECT_EQ(Bytes(p + 4, 4), Bytes(written, 4)) << offset;
        EXPECT_EQ(Bytes(p + 12, 4), Bytes(written + 4, 4)) << offset;
        // The sequence lies at bytes 8 to 11, between the two fields just set, so a setter that
        // writes too many bytes or at the wrong offset would damage it.
        EXPECT_EQ(Bytes(p + 8, 4), std::vector<u8>({0xEF, 0xBE, 0xAD, 0xDE})) << "untouched";
    }
}

TEST(TarvoPacketParser, AnyNonzeroFlagByteMeansCompressed)
{
    const struct
    {
        u8 flag;
        bool compressed;
    } cases[] = {{0x00, false}, {0x01, true}, {0x80, true}, {0xFF, true}};
    for (const auto& c : cases)
    {
        // The header starts at index 1, an odd address or an even one but never that of the array
        // itself. Its flag, at offset 52, is then index 53, the last of the 54 bytes.
        u8 block[54] = {};
        block[1 + 52] = c.flag;
        EXPECT_EQ(Parser()->IsCompressed(reinterpret_cast<PacketHeader*>(block + 1)), c.compressed)
            << int(c.flag);
    }
}

}  // namespace
