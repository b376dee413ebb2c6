#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "SenderTestSupport.h"
#include "network/MobileSocket.h"
#include "network/NetworkCommonDirector.h"
#include "network/ProtoBufPacketParser.h"
#include "protocol_zolt/packet.pb.h"

using gameserver::FakeGameServer;
using gameserver::ServerReply;
using namespace sendertest;

namespace {

class ExchangeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Start());
        client.reset(new MobileClient("127.0.0.1", server.port()));
        sender.Init(Parser(), &CallOnRecv, &CallOnError);
        sender.SetSettings(FastSettings());
    }

    // Runs one exchange on the test thread while the server polls on its own.
    bool Exchange(TestRequest& request)
    {
        server.StartBackground();
        const bool ok = sender.ProcessSendAndRecv(&request);
        server.StopBackground();
        return ok;
    }

    FakeGameServer server;
    std::unique_ptr<MobileClient> client;
    MobileSender sender;
};

std::vector<u8> ReplyBytes(u32 total)
{
    ServerReply r = ServerReply::Sized(3, total, total);
    for (u32 i = 53; i < total; ++i)
        r.bytes[i] = static_cast<u8>(i ^ (i >> 8));
    return r.bytes;
}

TEST_F(ExchangeTest, WholeRepliesAreStoredExactly)
{
    const struct
    {
        const char* name;
        u32 total;
        size_t segment;
        int gapMs;
    } cases[] = {
        {"header only", 53, 0, 0},
        {"one write", 63, 0, 0},
        {"many small segments", 200, 7, 1},
        {"header split across segments", 63, 20, 2},
        {"large reply in segments", 100000, 1500, 0},
        {"exactly the limit", 131072, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<u8> bytes = ReplyBytes(c.total);
        server.Once(3, ServerReply::Raw(bytes).InSegments(c.segment, c.gapMs));
        TestRequest request(client.get(), 3);
        ASSERT_TRUE(Exchange(request));
        EXPECT_EQ(request.status(), MOBILE_STATUS_OK);
        ASSERT_NE(request.reply(), nullptr);
        EXPECT_EQ(BytesOf(request.reply()), bytes);
    }
    // Every exchange used one connection and delivered the whole request.
    ASSERT_EQ(server.requests().size(), 6u);
    EXPECT_EQ(server.connection_count(), 6);
    for (const auto& r : server.requests())
        EXPECT_EQ(r.body.size(), 10u);
}

TEST_F(ExchangeTest, RequestPacketArrivesAsBuilt)
{
    TestRequest request(client.get(), 14, 300);
    const std::vector<u8> sent = BytesOf(request.packet());
    ASSERT_TRUE(Exchange(request));
    ASSERT_EQ(server.requests().size(), 1u);
    const gameserver::RecordedRequest r = server.requests()[0];
    EXPECT_EQ(r.header.command, 14);
    EXPECT_EQ(r.header.size, 353u);
    EXPECT_EQ(r.header.uid, 77);
    EXPECT_EQ(r.header.Encoded(), std::vector<u8>(sent.begin(), sent.begin() + 53));
    EXPECT_EQ(r.body, std::vector<u8>(sent.begin() + 53, sent.end()));
    EXPECT_EQ(request.sent(), 353u);
}

TEST_F(ExchangeTest, ProtobufBodiesTravelBothWays)
{
    bp::PmRequestGameHeartPurchase request;
    request.set_uid(7);
    request.set_game_id(bi::kLomariZolt);
    request.set_select_option(2);
    TarvoPacket* packet = MakeTarvoPacket(0, 7, request);
    ASSERT_NE(packet, nullptr);

    bp::PmResponseGameHeartPurchase response;
    response.mutable_purchase_result()->set_heart(5);
    response.mutable_purchase_result()->set_cash(90);
    server.On(pt::REQUEST_GAME_HEART_PURCHASE, ServerReply::Message(response));

    TestRequest exchange(client.get(), 0, 0);
    exchange.ReplacePacket(packet, packet->size());
    ASSERT_TRUE(Exchange(exchange));

    // The server parsed the body as the request message of command 14.
    ASSERT_EQ(server.request_count(), 1u);
    const gameserver::RecordedRequest r = server.requests()[0];
    ASSERT_NE(r.message, nullptr);
    EXPECT_EQ(r.message->GetTypeName(), "bp.PmRequestGameHeartPurchase");
    EXPECT_EQ(r.message->SerializeAsString(), request.SerializeAsString());

    // The reply carries the response's own type and command, and its body parses back.
    const TarvoPacket* reply = static_cast<const TarvoPacket*>(exchange.reply());
    EXPECT_EQ(reply->type(), pt::TO_CLIENT);
    EXPECT_EQ(reply->command(), pt::RESPONSE_GAME_HEART_PURCHASE);
    bp::PmResponseGameHeartPurchase parsed;
    ASSERT_TRUE(ProtoBufPacketParser::Parse<TarvoPacket>(Parser(), reply, parsed));
    EXPECT_EQ(parsed.purchase_result().heart(), 5);
    EXPECT_EQ(parsed.purchase_result().cash(), 90);
}

// Faults of the reply: each fails the exchange with status 5 on its one connection, and none
// waits for the receive time-out when the reply can already be seen to be wrong.
TEST_F(ExchangeTest, BadRepliesFailWithStatus5WithoutRetry)
{
    MobileSenderSettings settings = FastSettings();
    settings.socket_timeout_ms = 20000;
    sender.SetSettings(settings);

    const struct
    {
        const char* name;
        ServerReply reply;
    } cases[] = {
        {"close before reply", ServerReply::Close()},
        {"close during the header", ServerReply::Raw(ReplyBytes(63)).CloseAfter(30)},
        {"close during the body", ServerReply::Raw(ReplyBytes(500)).CloseAfter(300)},
        {"announces more than 128 KiB", ServerReply::Sized(3, 131073, 60).HoldOpen()},
        {"announces less than a header", ServerReply::Sized(3, 52, 60).HoldOpen()},
        {"garbage header", ServerReply::GarbageHeader(1234).HoldOpen()},
        {"more bytes than announced", ServerReply::Sized(3, 60, 70).HoldOpen()},
        {"over 128 KiB in full", ServerReply::Sized(3, 200000, 200000)},
    };
    int connections = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        server.Once(3, c.reply);
        TestRequest request(client.get(), 3);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(Exchange(request));
        const auto elapsed = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(request.status(), MOBILE_STATUS_RECV_FAILED);
        EXPECT_EQ(request.reply(), nullptr);
        EXPECT_EQ(server.connection_count(), ++connections);
        // Far below the 20 s receive time-out: the client gave up as soon as it knew.
        EXPECT_LT(elapsed, std::chrono::seconds(10));
    }
}

// A run of closes (the re-send rule's case): each exchange fails on its own connection, the
// server records every request, and the first connection after the run is answered.
TEST_F(ExchangeTest, RunOfClosesThenAnAnswer)
{
    server.FaultNext(3, ServerReply::Close());
    TestRequest request(client.get(), 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FALSE(Exchange(request));
        EXPECT_EQ(request.status(), MOBILE_STATUS_RECV_FAILED);
    }
    EXPECT_TRUE(Exchange(request));
    EXPECT_EQ(server.connection_count(), 4);
    EXPECT_EQ(server.request_count(), 4u);
}

TEST_F(ExchangeTest, SilentServerFailsAfterReceiveTimeoutOnce)
{
    MobileSenderSettings settings = FastSettings();
    settings.socket_timeout_ms = 150;
    sender.SetSettings(settings);
    server.On(3, ServerReply::Silent());
    TestRequest request(client.get(), 3);
    EXPECT_FALSE(Exchange(request));
    EXPECT_EQ(request.status(), MOBILE_STATUS_RECV_FAILED);
    EXPECT_EQ(server.connection_count(), 1);
}

TEST_F(ExchangeTest, SlowReplyWithinTimeoutSucceeds)
{
    MobileSenderSettings settings = FastSettings();
    settings.socket_timeout_ms = 3000;
    sender.SetSettings(settings);
    server.On(3, ServerReply::Raw(ReplyBytes(80)).After(300).InSegments(10, 20));
    TestRequest request(client.get(), 3);
    EXPECT_TRUE(Exchange(request));
    EXPECT_EQ(BytesOf(request.reply()), ReplyBytes(80));
}

TEST_F(ExchangeTest, RefusedConnectTriesThreeTimesThenStatus2)
{
    ASSERT_TRUE(server.SetRefusing(true));
    TestRequest request(client.get(), 3);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(sender.ProcessSendAndRecv(&request));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(request.status(), MOBILE_STATUS_CONNECT_FAILED);

    const std::string line =
        "Connect failed : 127.0.0.1 " + std::to_string(server.port()) + " : Error No : 111\n";
    EXPECT_EQ(out, line + line + line);

    // Once the server listens again the same request goes through.
    ASSERT_TRUE(server.SetRefusing(false));
    EXPECT_TRUE(Exchange(request));
    EXPECT_EQ(request.status(), MOBILE_STATUS_OK);
}

TEST_F(ExchangeTest, SocketCreationFailureGivesStatus3)
{
    TestRequest request(client.get(), 3);
    // The undefined-behaviour sanitizer checks a type on its first member call with the help of
    // a pipe; make that call while descriptors can still be had.
    static_cast<MobileNetworkRequest&>(request).set_status(MOBILE_STATUS_OK);
    rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit none = saved;
    none.rlim_cur = 0;  // no new descriptor can be created
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
    const bool ok = sender.ProcessSendAndRecv(&request);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(request.status(), MOBILE_STATUS_SOCKET_FAILED);
    EXPECT_EQ(server.connection_count(), 0);
}

// A packet far larger than the socket buffers (the client's send buffer grows to 4 MiB, the fake
// server's receive buffer is fixed), so that writes are still going on when the server resets or
// stops reading.
const u32 kBigBody = 16u << 20;

TEST_F(ExchangeTest, ResetDuringSendGivesStatus4AfterThreeConnections)
{
    server.FaultNext(3, ServerReply::ResetWhileReading(64 * 1024));
    TestRequest request(client.get(), 3, kBigBody);
    EXPECT_FALSE(Exchange(request));  // and the process is still alive: no SIGPIPE
    EXPECT_EQ(request.status(), MOBILE_STATUS_SEND_FAILED);
    EXPECT_EQ(server.connection_count(), 3);
    EXPECT_EQ(server.request_count(), 0u);
}

TEST_F(ExchangeTest, StalledSendGivesStatus6AfterThreeConnections)
{
    MobileSenderSettings settings = FastSettings();
    settings.socket_timeout_ms = 2;
    sender.SetSettings(settings);
    server.FaultNext(3, ServerReply::NeverRead());
    TestRequest request(client.get(), 3, kBigBody);
    EXPECT_FALSE(Exchange(request));
    EXPECT_EQ(request.status(), MOBILE_STATUS_SEND_STALLED);
    EXPECT_EQ(server.connection_count(), 3);
    EXPECT_LT(request.sent(), request.length());
}

TEST_F(ExchangeTest, SendRetriedOnNewConnectionFromFirstByte)
{
    server.FaultNext(1, ServerReply::ResetWhileReading(64 * 1024));
    TestRequest request(client.get(), 3, kBigBody);
    const std::vector<u8> packet = BytesOf(request.packet());
    EXPECT_TRUE(Exchange(request));
    EXPECT_EQ(request.status(), MOBILE_STATUS_OK);
    EXPECT_EQ(server.connection_count(), 2);
    ASSERT_EQ(server.request_count(), 1u);
    const gameserver::RecordedRequest r = server.requests()[0];
    EXPECT_EQ(r.connection, 1);
    EXPECT_EQ(r.header.Encoded(), std::vector<u8>(packet.begin(), packet.begin() + 53));
    EXPECT_TRUE(r.body == std::vector<u8>(packet.begin() + 53, packet.end()));
}

TEST_F(ExchangeTest, ReplacedPacketSendsExactlyItsLength)
{
    TestRequest request(client.get(), 3, 500);
    server.Once(3, ServerReply::Close());
    EXPECT_FALSE(Exchange(request));

    TarvoPacket* resend = BuildPacket<TarvoPacket>(Parser(), -2, -1, 53u, 0, 77LL, 0u);
    request.ReplacePacket(resend, 53);
    EXPECT_TRUE(Exchange(request));
    ASSERT_EQ(server.request_count(), 2u);
    const gameserver::RecordedRequest r = server.requests()[1];
    EXPECT_TRUE(r.is_resend());
    EXPECT_EQ(r.header.size, 53u);
    EXPECT_TRUE(r.body.empty());
    EXPECT_EQ(request.sent(), 53u);
}

TEST(SocketPrimitives, FailWithoutASocketOrPeer)
{
    EXPECT_EQ(CNetworkCommonDirector::RawConnect(-1, "127.0.0.1", 1), 0);

    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    unsigned char buffer[8];
    MobileSetSocketOption(fds[0], 20);
    // Nothing arrives within the time-out: try-again, reported as 0.
    EXPECT_EQ(CNetworkCommonDirector::RawBlockRecv(fds[0], buffer, sizeof(buffer)), 0);
    ASSERT_EQ(CNetworkCommonDirector::RawBlockSend(fds[1], "abc", 3), 3);
    EXPECT_EQ(CNetworkCommonDirector::RawBlockRecv(fds[0], buffer, sizeof(buffer)), 3);
    ::close(fds[1]);
    // The peer closed: -1, and a write to it fails without a signal.
    EXPECT_EQ(CNetworkCommonDirector::RawBlockRecv(fds[0], buffer, sizeof(buffer)), -1);
    EXPECT_EQ(CNetworkCommonDirector::RawBlockSend(fds[0], "abc", 3), -1);
    ClearSocket(fds[0]);
    ClearSocket(-1);
}

}  // namespace
