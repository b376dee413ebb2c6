/*
 * Feeds bytes into the receive path and checks which whole packets come out, what stays in the
 * buffer and when the connection is ended. For non-blocking connections the tests copy bytes
 * straight into the receive buffer and call the parser, which queues finished blocks on the
 * session. Blocking connections read from a real socket pair and return one packet per call. The
 * rest covers compression: a round trip, a refused inflate that returns its input, and a
 * compressed send. Frames have a 53-byte header, and sizes from 53 to 65,535 are accepted.
 */
#include <gtest/gtest.h>

#include <string>

#include "FrameworkTestSupport.h"
#include "foundation/ZLib.h"
#include "network/ConnectionBlockMode.h"
#include "network/NetworkCommonDirector.h"
#include "network/Network.h"
#include "network/PacketCompressor.h"
#include "network/RecvDirector.h"
#include "support/framework/OwnProcess.h"
#include "support/framework/EchoApp.h"

using namespace frameworktest;
using framework::MakeFrame;
using framework::MakeSizedFrame;
using framework::PatternBody;
typedef std::vector<uint8_t> Bytes_;

namespace {

// A non-blocking connection without a socket whose session keeps what the receive path hands on.
class RecvFixture
{
public:
    explicit RecvFixture(bool compression)
    {
        // The switch sits on the shared network object, not on the connection, so each fixture
        // sets it anew, whatever the previous one left.
        CNetwork::Get()->SetPacketCompressed(compression);
        connection = CConnectionFactory::Get()->CreateConnection(CConnection::NON_BLOCK_MODE, -1, "127.0.0.1",
                                                                 1, Parser());
        session = new framework::RecordingSession(connection, false);
    }
    ~RecvFixture()
    {
        // The session was made on top of the connection, so it goes first. Both are deleted
        // directly here, without the destruction ring, even if parsing marked the connection as
        // destroyed.
        delete session;
        CConnectionFactory::Get()->DestroyConnection(connection);
    }

    // One receive of these bytes, as the application's loop passes it on.
    int Receive(const Bytes_& bytes)
    {
        CRecvBuffer& buffer = connection->GetRecvBuffer();
        EXPECT_LE(bytes.size(), static_cast<size_t>(buffer.GetAvailableSize()));
        // Puts the bytes where a real recv would have written them. The parser then gets only
        // their number and moves the receive index itself.
        std::memcpy(buffer.GetDataRecvPtr(), bytes.data(), bytes.size());
        return CRecvDirector::ProcessNonBlockRecvDataParsing(connection, static_cast<int>(bytes.size()));
    }

    std::vector<Bytes_> Taken()
    {
        std::vector<Bytes_> blocks;
        PacketHeader* packet = nullptr;
        while (session->TryPopPacket(&packet))
        {
            // Bytes copies the block's content, so the block can be freed right after and the
            // comparison works on the copy.
            blocks.push_back(Bytes(packet));
            FreeMemory(packet);
        }
        return blocks;
    }

    CConnection* connection;
    CSession* session;
};

Bytes_ Concat(std::initializer_list<Bytes_> parts)
{
    Bytes_ all;
    for (const Bytes_& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Half-open range: from is included, to is not, so Slice(c, 0, 150) and Slice(c, 150, 300)
// together give c again.
Bytes_ Slice(const Bytes_& b, size_t from, size_t to)
{
    return Bytes_(b.begin() + static_cast<long>(from), b.begin() + static_cast<long>(to));
}

// A compressed frame whose header has been altered.
Bytes_ Compressed(uint32_t body, uint32_t seed)
{
    // body counts the bytes before compression: 5000 asks for a frame of 5053 bytes, which is then
    // packed.
    return MakeSizedFrame(1, 1, 53 + body, seed, true);
}

// Builds the frame the receive path should hand on. The 53 header bytes are kept as they came,
// including the mark for compression, and only the size field and the body change.
Bytes_ Inflated(const Bytes_& compressed)
{
    Bytes_ body;
    EXPECT_TRUE(framework::FrameBody(compressed, body));
    Bytes_ frame = compressed;
    frame.resize(53);
    framework::SetFrameSize(frame.data(), static_cast<uint32_t>(53 + body.size()));
    frame.insert(frame.end(), body.begin(), body.end());
    return frame;
}

// One row of the table: the buffers to receive one after another and the state expected after the
// last of them.
struct FramingCase
{
    std::string name;
    bool compression;
    std::vector<Bytes_> receives;
    std::vector<Bytes_> expected;
    bool fatal;
    int leftover;  // unparsed bytes at the front of the buffer afterwards
};

std::vector<FramingCase> FramingCases()
{
    const Bytes_ a = MakeSizedFrame(1, 1, 100, 1), b = MakeSizedFrame(1, 2, 60, 2), c = MakeSizedFrame(1, 3, 300, 3);
    const Bytes_ max = MakeSizedFrame(1, 1, 65535, 4);
    Bytes_ over = MakeSizedFrame(1, 1, 100, 5);
    // Only the size field is changed; the frame still holds 100 bytes. The parser has to decide on
    // the header alone, without waiting for 65,536 bytes to arrive.
    framework::SetFrameSize(over.data(), 65536);
    Bytes_ under = MakeSizedFrame(1, 1, 100, 6);
    // One byte less than the header itself, the largest size that cannot be a frame.
    framework::SetFrameSize(under.data(), 52);
    const Bytes_ packed = Compressed(5000, 7);
    Bytes_ badZlib = packed;
    // Overwrites the body but not the header. The first byte becomes 53 * 7 = 371, cut to 115 or
    // 0x73, whose low four bits are 3 where a zlib stream needs 8, so inflating fails at once.
    for (size_t i = 53; i < badZlib.size(); ++i)
        badZlib[i] = static_cast<uint8_t>(i * 7);
    Bytes_ belowHeader = packed;
    framework::SetFrameSizeBeforeCompressing(belowHeader.data(), 52);
    Bytes_ aboveMax = packed;
    framework::SetFrameSizeBeforeCompressing(aboveMax.data(), 65536);
    Bytes_ tooSmall = packed;  // inflating needs more room than announced
    // Announces 153 bytes in total, while the body inflates to 5000 and the frame would need 5053.
    framework::SetFrameSizeBeforeCompressing(tooSmall.data(), 53 + 100);

    // In the first row 100 + 60 bytes are parsed and 150 of the third packet's 300 remain. A bad
    // frame size is fatal and leaves the frame in the buffer, after the packets before it were
    // delivered. A failed inflate is not fatal: the packet is handed on still compressed and the
    // buffer ends up empty.
    return {
        {"two packets and half a third", false, {Concat({a, b, Slice(c, 0, 150)})}, {a, b}, false, 150},
        {"the rest of the third follows", false, {Concat({a, b, Slice(c, 0, 150)}), Slice(c, 150, 300)}, {a, b, c}, false, 0},
        {"split header", false, {Slice(a, 0, 20), Slice(a, 20, 100)}, {a}, false, 0},
        {"byte by byte", false, [&] { std::vector<Bytes_> r; for (uint8_t x : b) r.push_back({x}); return r; }(), {b}, false, 0},
        {"65,535 bytes pass", false, {Slice(max, 0, 40000), Slice(max, 40000, 65535)}, {max}, false, 0},
        {"65,536 ends the connection", false, {Concat({a, over})}, {a}, true, 100},
        {"52 ends the connection", false, {under}, {}, true, 100},
        {"compressed, compression on", true, {packed}, {Inflated(packed)}, false, 0},
        {"compressed, compression off", false, {packed}, {packed}, false, 0},
        {"bad zlib body handed on as received", true, {badZlib}, {badZlib}, false, 0},
        {"size before compression below the header", true, {belowHeader}, {belowHeader}, false, 0},
        {"size before compression above 65,535", true, {aboveMax}, {aboveMax}, false, 0},
        {"inflated body larger than announced", true, {tooSmall}, {tooSmall}, false, 0},
    };
}

TEST(FrameworkRecvTest, FramingTable)
{
    ZOLT_FRAMEWORK_TEST_IN_OWN_PROCESS();
    for (const FramingCase& test : FramingCases())
    {
        SCOPED_TRACE(test.name);
        RecvFixture fixture(test.compression);
        // The result is 0 even for rows that end the connection; that outcome shows only in
        // IsDestroyed.
        for (const Bytes_& r : test.receives)
            EXPECT_EQ(fixture.Receive(r), 0);
        const std::vector<Bytes_> taken = fixture.Taken();
        ASSERT_EQ(taken.size(), test.expected.size());
        for (size_t i = 0; i < taken.size(); ++i)
            EXPECT_TRUE(taken[i] == test.expected[i]) << "block " << i;
        EXPECT_EQ(fixture.connection->IsDestroyed(), test.fatal);
        CRecvBuffer& buffer = fixture.connection->GetRecvBuffer();
        // After every receive the unparsed rest starts at index 0, so the receive index equals the
        // number of leftover bytes.
        EXPECT_EQ(buffer.GetParseIndex(), 0);
        EXPECT_EQ(buffer.GetRecvIndex(), test.leftover);
    }
}

TEST(FrameworkRecvTest, LeftoverMovesToTheFront)
{
    ZOLT_FRAMEWORK_TEST_IN_OWN_PROCESS();
    RecvFixture fixture(false);
    const Bytes_ a = MakeSizedFrame(1, 1, 100, 1), c = MakeSizedFrame(1, 3, 300, 3);
    // Packet a takes bytes 0 to 99, so the 150 bytes of c begin at 100 and have to be moved. The
    // table checks the indexes, this test the moved content.
    fixture.Receive(Concat({a, Slice(c, 0, 150)}));
    EXPECT_TRUE(Bytes_(fixture.connection->GetRecvBuffer().GetDataParsePtr(),
                       fixture.connection->GetRecvBuffer().GetDataParsePtr() + 150) == Slice(c, 0, 150));
}

TEST(FrameworkRecvTest, ReceiveResults)
{
    ZOLT_FRAMEWORK_TEST_IN_OWN_PROCESS();
    RecvFixture fixture(false);
    // 0 is what recv returns when the peer has closed, and -1 tells the caller to disconnect. A
    // failed recv, passed on as -1 below, gives 0 and the connection goes on.
    EXPECT_EQ(CRecvDirector::ProcessNonBlockRecvDataParsing(fixture.connection, 0), -1);
    EXPECT_EQ(CRecvDirector::ProcessNonBlockRecvDataParsing(fixture.connection, -1), 0);
    EXPECT_EQ(fixture.connection->GetRecvBuffer().GetRecvIndex(), 0);
    // More than the room a receive can have been given is refused.
    EXPECT_EQ(CRecvDirector::ProcessNonBlockRecvDataParsing(fixture.connection, 65537), -1);
    EXPECT_EQ(fixture.connection->GetRecvBuffer().GetRecvIndex(), 0);
    // None of these results ends the connection by itself; acting on -1 is left to the caller.
    EXPECT_FALSE(fixture.connection->IsDestroyed());
}

TEST(FrameworkRecvTest, WithoutSessionBlocksAreFreed)
{
    ZOLT_FRAMEWORK_TEST_IN_OWN_PROCESS();
    CNetwork::Get()->SetPacketCompressed(false);
    CConnection* connection =
        CConnectionFactory::Get()->CreateConnection(CConnection::NON_BLOCK_MODE, -1, "127.0.0.1", 1, Parser());
    // No session was attached, so the parsed packet has no queue to go to, and the parser itself
    // must free the block it made.
    const Bytes_ a = MakeSizedFrame(1, 1, 100, 1);
    std::memcpy(connection->GetRecvBuffer().GetDataRecvPtr(), a.data(), a.size());
    EXPECT_EQ(CRecvDirector::ProcessNonBlockRecvDataParsing(connection, 100), 0);  // no leak under ASan
    CConnectionFactory::Get()->DestroyConnection(connection);
}

TEST(FrameworkRecvTest, CompressorRoundTrip)
{
    ZOLT_FRAMEWORK_TEST_IN_OWN_PROCESS();
    const Bytes_ body = PatternBody(30000, 9);
    Bytes_ frame = MakeFrame(1, 1, body);
    // Sets the mark in the header by hand, since MakeFrame was not asked for a compressed frame.
    frame[TarvoPacket::kCompressedOffset] = 1;
    PacketHeader* compressed = CPacketCompressor_ZLib<CZLib>::Compress(Parser(), Block(frame));
    EXPECT_LT(Parser()->GetPacketSize(compressed), frame.size());
    // The compressed header remembers the full size, here 53 + 30000 = 30053, which Decompress
    // relies on to know how much room it needs.
    EXPECT_EQ(Parser()->GetPacketSizeBeforeCompressing(compressed), frame.size());
    PacketHeader* inflated = CPacketCompressor_ZLib<CZLib>::Decompress(Parser(), compressed, true);
    ASSERT_EQ(Parser()->GetPacketSize(inflated), frame.size());
    const Bytes_ out = Bytes(inflated);
    EXPECT_TRUE(Bytes_(out.begin() + 53, out.end()) == body);
    FreeMemory(inflated);

    // A failed decompression of a block of its own gives the block back.
    Bytes_ bad = MakeSizedFrame(1, 1, 200, 3, true);
    // 10 is below the 53-byte header, so the size is refused. The same pointer comes back, and the
    // test frees it exactly once.
    framework::SetFrameSizeBeforeCompressing(bad.data(), 10);
    PacketHeader* block = Block(bad);
    EXPECT_EQ(CPacketCompressor_ZLib<CZLib>::Decompress(Parser(), block, true), block);
    FreeMemory(block);
}

// A blocking connection over a non-blocking local socket, so that an empty socket answers
// try-again at once.
TEST(FrameworkRecvTest, BlockingReceive)
{
    ZOLT_FRAMEWORK_TEST_IN_OWN_PROCESS();
    SocketPair pair;
    CConnection* connection = CConnectionFactory::Get()->CreateConnection(CConnection::BLOCK_MODE, pair.fds[0],
                                                                           "127.0.0.1", 1, Parser());
    // 500 try-agains without data.
    EXPECT_EQ(CRecvDirector::ProcessBlockRecvData(connection), nullptr);

    // Two packets in one write: the first comes from the read, the second from what is left.
    const Bytes_ a = MakeSizedFrame(1, 1, 80, 1), b = MakeSizedFrame(1, 2, 90, 2);
    // 170 bytes in a single write: one read can fetch both packets, 80 bytes for the first and 90
    // left over.
    const Bytes_ both = Concat({a, b});
    ASSERT_EQ(::write(pair.fds[1], both.data(), both.size()), static_cast<ssize_t>(both.size()));
    PacketHeader* first = CRecvDirector::ProcessBlockRecvData(connection);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(Bytes(first) == a);
    // Nothing more was written, so this call succeeds only if the bytes kept from the previous
    // read are parsed before the socket is asked again.
    PacketHeader* second = CRecvDirector::ProcessBlockRecvData(connection);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(Bytes(second) == b);

    // Writes that always end inside the next packet: many more packets than the read window
    // holds still arrive whole.
    const Bytes_ p = MakeSizedFrame(1, 4, 1000, 5);
    // A head start of 10 bytes, less than a header, which keeps the stream out of step with the
    // packets for the whole loop.
    ASSERT_EQ(::write(pair.fds[1], p.data(), 10), 10);
    for (int i = 0; i < 200; ++i)
    {
        // The missing 990 bytes of the current packet plus 10 of the next. Each round adds 1000
        // bytes and takes 1000 out, so 10 always stay behind and the buffer never runs empty; 200
        // rounds move 200,000 bytes through it.
        Bytes_ next = Slice(p, 10, p.size());
        next.insert(next.end(), p.begin(), p.begin() + 10);
        ASSERT_EQ(::write(pair.fds[1], next.data(), next.size()), static_cast<ssize_t>(next.size()));
        PacketHeader* packet = CRecvDirector::ProcessBlockRecvData(connection);
        ASSERT_NE(packet, nullptr) << "packet " << i;
        ASSERT_TRUE(Bytes(packet) == p) << "packet " << i;
    }

    pair.ClosePeer();
    // The 10 bytes left from the loop are still waiting. With the peer gone they can never become
    // a packet, so the call must give up and not return a fragment.
    EXPECT_EQ(CRecvDirector::ProcessBlockRecvData(connection), nullptr);
    EXPECT_EQ(CRecvDirector::ProcessBlockRecvData(nullptr), nullptr);
    CConnectionFactory::Get()->DestroyConnection(connection);
}

TEST(FrameworkRecvTest, BlockingCompressedSendConsumesTheBlock)
{
    ZOLT_FRAMEWORK_TEST_IN_OWN_PROCESS();
    SocketPair pair;
    CConnection* connection = CConnectionFactory::Get()->CreateConnection(CConnection::BLOCK_MODE, pair.fds[0],
                                                                           "127.0.0.1", 1, Parser());
    Bytes_ frame = MakeFrame(1, 1, PatternBody(2000, 4));
    frame[TarvoPacket::kCompressedOffset] = 1;
    // The test keeps no pointer to the block, so the send has to free it along with the compressed
    // copy. The plain blocking send differs: there the block stays with the caller.
    EXPECT_EQ(CNetworkCommonDirector::Send(connection, Block(frame)), 1);  // both blocks freed (ASan)
    Bytes_ received(4096);
    const ssize_t n = ::read(pair.fds[1], received.data(), received.size());
    ASSERT_GT(n, 53);
    received.resize(static_cast<size_t>(n));
    Bytes_ body;
    // FrameBody unpacks what arrived on the wire, so the comparison covers the compressed bytes
    // and the header sent with them.
    ASSERT_TRUE(framework::FrameBody(received, body));
    EXPECT_TRUE(body == PatternBody(2000, 4));
    CConnectionFactory::Get()->DestroyConnection(connection);
}

}  // namespace
