/*
 * Runs MobileSender on its own thread against a fake server and checks the order in which queued
 * requests go out. Requests are queued first, then StartThread lets the sender take them, while
 * the test thread waits in RunUntil for a condition on the server or the requests. The order is
 * read from the commands the server recorded. Delayed, closed or silent replies hold an exchange
 * open or make it fail, so that front insertion, a re-send or Terminate meets a known state.
 */
#include <gtest/gtest.h>

#include <array>

#include "SenderTestSupport.h"

using gameserver::FakeGameServer;
using gameserver::ServerReply;
using namespace sendertest;

namespace {

class SenderThreadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Start());
        client.reset(new MobileClient("127.0.0.1", server.port()));
        sender.Init(Parser(), &CallOnRecv, &CallOnError);
        sender.SetSettings(FastSettings());
    }

    // Stops the thread before the fixture's members go away. The requests were locals of the test
    // body and no longer exist here, so the loop compares the popped pointers with null and does
    // not follow them. A test that already called Terminate just gets -1 here, which is ignored.
    void TearDown() override
    {
        sender.Terminate();
        while (sender.PopRequest() != nullptr)
        {
        }
    }

    std::vector<u16> Commands() const
    {
        std::vector<u16> commands;
        for (const auto& r : server.requests())
            commands.push_back(r.header.command);
        return commands;
    }

    FakeGameServer server;
    std::unique_ptr<MobileClient> client;
    MobileSender sender;
};

TEST_F(SenderThreadTest, ServesQueuedRequestsInOrderOnItsOwnThread)
{
    TestRequest a(client.get(), 3), b(client.get(), 5), c(client.get(), 14);
    server.On(5, ServerReply::Body(6, {1, 2, 3}).After(30));
    sender.SendAndRecv(&a);
    sender.SendAndRecv(&b);
    sender.SendAndRecv(&c);
    ASSERT_TRUE(sender.StartThread());
    EXPECT_FALSE(sender.StartThread());  // a second start does nothing

    // Replacing the parser and callbacks while the thread runs is safe.
    for (int i = 0; i < 50; ++i)
        sender.Init(Parser(), &CallOnRecv, &CallOnError);

    ASSERT_TRUE(server.RunUntil([&] { return a.done() && b.done() && c.done(); }));
    EXPECT_EQ(Commands(), std::vector<u16>({3, 5, 14}));
    for (TestRequest* r : {&a, &b, &c})
    {
        EXPECT_EQ(r->recv_count.load(), 1);
        EXPECT_EQ(r->status(), MOBILE_STATUS_OK);
        // The callback recorded the thread it ran on, so this shows that it was not the test
        // thread.
        EXPECT_NE(r->thread, std::this_thread::get_id());
    }
    EXPECT_EQ(BytesOf(b.reply()), ServerReply::Body(6, {1, 2, 3}).bytes);
    // Terminate returns 0 when it stops a running thread and -1 when there is none left to stop.
    EXPECT_EQ(sender.Terminate(), 0);
    EXPECT_EQ(sender.Terminate(), -1);
}

TEST_F(SenderThreadTest, FrontInsertionDuringAnExchangeIsTakenNext)
{
    TestRequest a(client.get(), 3), b(client.get(), 5), c(client.get(), 14), d(client.get(), 16);
    server.On(3, ServerReply::Body(4, {}).After(100));
    sender.SendAndRecv(&a);
    sender.SendAndRecv(&b);
    sender.SendAndRecv(&c);
    ASSERT_TRUE(sender.StartThread());
    // Once the server has recorded a's request, the delayed reply keeps a in progress. Inserting d
    // earlier could put it ahead of a and change the expected order.
    ASSERT_TRUE(server.RunUntil([&] { return server.request_count() == 1; }));
    EXPECT_FALSE(a.done());
    sender.SendAndRecvFirst(&d);
    // c is last in the list, so its end means that d and b have been served too.
    ASSERT_TRUE(server.RunUntil([&] { return c.done(); }));
    EXPECT_EQ(Commands(), std::vector<u16>({3, 16, 5, 14}));
}

// The pipeline's re-send: from inside the failure callback, a header-only packet replaces the
// request's packet and the request goes back to the front of the list.
TEST_F(SenderThreadTest, ResendFromFailureCallbackGoesAheadOfQueuedRequests)
{
    TestRequest a(client.get(), 3), b(client.get(), 5), c(client.get(), 14);
    MobileSender* s = &sender;
    // Only a receive failure with no earlier counted error is re-sent. Without the count check, a
    // server that kept closing would make this callback queue the same request again and again.
    a.on_error = [s](TestRequest* r) {
        if (r->status() != MOBILE_STATUS_RECV_FAILED || r->error_count.load() > 0)
            return;
        TarvoPacket* resend = BuildPacket<TarvoPacket>(Parser(), -2, -1, 53u, 0, 77LL, 0u);
        // The token has to be copied before ReplacePacket, because it is read from the packet that
        // is about to be replaced.
        resend->set_token(static_cast<TarvoPacket*>(r->packet())->token());
        r->ReplacePacket(resend, 53);
        s->SendAndRecvFirst(r);
    };
    const std::array<u8, 20> token = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    static_cast<TarvoPacket*>(a.packet())->set_token(token.data());
    server.Once(3, ServerReply::Close());
    server.On(3, ServerReply::Body(4, {9, 9}));
    sender.SendAndRecv(&a);
    sender.SendAndRecv(&b);
    sender.SendAndRecv(&c);
    ASSERT_TRUE(sender.StartThread());
    // The first exchange of a ends in the error callback, so waiting for recv_count makes sure
    // that the second one has succeeded.
    ASSERT_TRUE(server.RunUntil([&] { return a.recv_count.load() == 1 && c.done(); }));

    // The re-send was built with command -1, which reads back as 0xFFFF from the unsigned 16-bit
    // header field.
    EXPECT_EQ(Commands(), std::vector<u16>({3, 0xFFFF, 5, 14}));
    EXPECT_EQ(a.error_count.load(), 1);
    const gameserver::RecordedRequest resend = server.requests()[1];
    EXPECT_EQ(resend.header.size, 53u);
    EXPECT_TRUE(resend.body.empty());
    EXPECT_EQ(resend.header.token, token);
    EXPECT_EQ(resend.header.uid, 77);
    // The re-send was answered as the request it repeats.
    EXPECT_EQ(BytesOf(a.reply()), ServerReply::Body(4, {9, 9}).bytes);
}

TEST_F(SenderThreadTest, TerminateWaitsForTheRunningExchangeAndLeavesTheList)
{
    MobileSenderSettings settings = FastSettings();
    settings.socket_timeout_ms = 300;
    sender.SetSettings(settings);
    server.On(3, ServerReply::Silent());
    TestRequest a(client.get(), 3), b(client.get(), 5);
    sender.SendAndRecv(&a);
    sender.SendAndRecv(&b);
    ASSERT_TRUE(sender.StartThread());
    // Waiting for the recorded request guarantees that Terminate meets a running exchange. Called
    // sooner, it could stop the thread before a was taken.
    ASSERT_TRUE(server.RunUntil([&] { return server.request_count() == 1; }));
    EXPECT_FALSE(a.done());

    EXPECT_EQ(sender.Terminate(), 0);
    // The exchange ran to its end, callback included, before Terminate returned.
    EXPECT_EQ(a.error_count.load(), 1);
    EXPECT_EQ(a.status(), MOBILE_STATUS_RECV_FAILED);
    // The queued request was never taken.
    EXPECT_FALSE(b.done());
    // OK is also the status of a request that has not been run, so only together with done() being
    // false does it show that b was left alone.
    EXPECT_EQ(b.status(), MOBILE_STATUS_OK);
    EXPECT_EQ(sender.PopRequest(), &b);
    EXPECT_EQ(sender.PopRequest(), nullptr);
    EXPECT_EQ(server.request_count(), 1u);
}

}  // namespace
