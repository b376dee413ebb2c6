/*
 * Checks the parts of MobileSender that work without a thread or a server: the request list, the
 * default timings and the verdict on a partly received reply. Requests are queued and popped here
 * but not run, so the client's port does not matter. CheckReply is called statically on hand-made
 * headers, which lets each size rule be tried without network traffic.
 */
#include <gtest/gtest.h>

#include "SenderTestSupport.h"
#include "network/MobileSocket.h"

using namespace sendertest;

namespace {

TEST(MobileSender, QueueIsFirstInFirstOutWithFrontInsertion)
{
    MobileSender sender;
    MobileClient client("127.0.0.1", 1);
    TestRequest a(&client, 1), b(&client, 2), c(&client, 3), d(&client, 4), e(&client, 5);
    EXPECT_EQ(sender.PopRequest(), nullptr);
    sender.SendAndRecv(&a);
    sender.SendAndRecv(&b);
    sender.SendAndRecvFirst(&d);
    sender.SendAndRecv(&c);
    sender.SendAndRecvFirst(&e);
    // The list grows from a, b to d, a, b, then d, a, b, c, and e finally goes ahead of d. Two
    // front insertions therefore come out in the reverse order of their calls.
    MobileNetworkRequest* expected[] = {&e, &d, &a, &b, &c};
    for (MobileNetworkRequest* r : expected)
        EXPECT_EQ(sender.PopRequest(), r);
    EXPECT_EQ(sender.PopRequest(), nullptr);
}

TEST(MobileSenderSettings, DefaultsAreTheProductionTimings)
{
    const MobileSenderSettings s;
    EXPECT_EQ(s.retry_interval_ms, 1000u);
    EXPECT_EQ(s.stall_sleep_ms, 300u);
    EXPECT_EQ(s.socket_timeout_ms, 120000u);
    EXPECT_EQ(s.idle_sleep_ms, 1u);
    EXPECT_EQ(kMobileSendStallLimit, 100);
    EXPECT_EQ(MobileSender::kMaxReplySize, 131072);
    // A new sender uses them until told otherwise.
    MobileSender sender;
    EXPECT_EQ(sender.GetSettings().socket_timeout_ms, 120000u);
}

// The reply assembly rule, fed byte counts directly.
TEST(MobileSender, CheckReplyJudgesTheAnnouncedSize)
{
    const struct
    {
        u32 announced;
        u32 total;
        MobileSender::ReplyState state;
    } cases[] = {
        {63, 10, MobileSender::REPLY_INCOMPLETE},     // header not complete yet
        {63, 52, MobileSender::REPLY_INCOMPLETE},
        {63, 53, MobileSender::REPLY_INCOMPLETE},
        {63, 63, MobileSender::REPLY_COMPLETE},
        {63, 64, MobileSender::REPLY_INVALID},        // more than announced
        {53, 53, MobileSender::REPLY_COMPLETE},       // empty body
        {52, 53, MobileSender::REPLY_INVALID},        // shorter than a header
        {0, 53, MobileSender::REPLY_INVALID},
        {131072, 131072, MobileSender::REPLY_COMPLETE},
        {131073, 53, MobileSender::REPLY_INVALID},    // can never fit
        {0xFFFFFFFFu, 53, MobileSender::REPLY_INVALID},
    };
    for (const auto& c : cases)
    {
        // The buffer holds at least 53 bytes even when the total is 10, so the header's size field
        // can be written below. The total argument, not the buffer's length, tells CheckReply how
        // much has arrived.
        std::vector<unsigned char> buffer(std::max<u32>(c.total, 53), 0);
        TarvoPacket::Write32(buffer.data() + 4, c.announced);
        u32 size = 0;
        EXPECT_EQ(MobileSender::CheckReply(Parser(), buffer.data(), c.total, size), c.state)
            << c.announced << " " << c.total;
    }
}

}  // namespace
