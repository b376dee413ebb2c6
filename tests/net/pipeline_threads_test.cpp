// The hand-over between the sender thread and the main thread under load: many requests in
// flight, replies posted from the sender thread while the main thread drains, every callback
// run once, on the main thread, in sending order.

#include <thread>

#include "net/SendZoltPacket.h"
#include "protocol_zolt/packet.pb.h"
#include "support/game/NetHarness.h"

namespace zolt::test {
namespace {

class PipelineThreadsTest : public NetHarness {};

TEST_F(PipelineThreadsTest, ManyRequestsCompleteOnceInOrderOnTheMainThread) {
    bp::PmResponseRanking reply;
    reply.set_version(1);
    reply.set_weekly_version(0);
    server.On(pt::REQUEST_RANKING, gameserver::ServerReply::Message(reply));
    const std::thread::id mainThread = std::this_thread::get_id();
    constexpr int kRequests = 40;
    std::vector<int> order;
    bool offThread = false;
    for (int i = 0; i < kRequests; ++i) {
        bp::PmRequestRanking r;
        r.set_game_id(bi::kLomariZolt);
        r.set_uid(i);
        r.set_ranking_version(-1);
        SendZoltPacket<bp::PmResponseRanking>(r, [&order, &offThread, mainThread, i](bp::PmResponseRanking&) {
            offThread = offThread || std::this_thread::get_id() != mainThread;
            order.push_back(i);
        }, i % 3 == 0);
    }
    ASSERT_TRUE(stepUntil([&] { return order.size() == kRequests; }));
    step(3);
    EXPECT_FALSE(offThread);
    ASSERT_EQ(order.size(), static_cast<size_t>(kRequests));
    for (int i = 0; i < kRequests; ++i) EXPECT_EQ(order[i], i);
    EXPECT_EQ(node()->overlay(), nullptr);
    EXPECT_EQ(node()->PendingCount(), 0u);
}

}  // namespace
}  // namespace zolt::test
