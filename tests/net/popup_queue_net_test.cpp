// The notice list request through the pipeline against the fake game server.

#include <memory>

#include "engine/actions/ActionInstant.h"
#include "lobby/ChainPopup.h"
#include "lobby/PopupManager.h"
#include "protocol_zolt/info.pb.h"
#include "protocol_zolt/packet.pb.h"
#include "support/game/NetHarness.h"

namespace zolt::test {
namespace {

using gameserver::ServerReply;

// Marks when the callback that captured it is destroyed.
struct Sentinel {
    // The flag must outlive the sentinel, which writes to it as it dies.
    explicit Sentinel(bool* flag) : gone(flag) {}
    ~Sentinel() { *gone = true; }
    bool* gone;
};

class PopupQueueNetTest : public NetHarness {
protected:
    void TearDown() override {
        // The manager is a singleton, so notices left by a failed check would be popped by the
        // next test; each pop takes one until null.
        while (PopupManager::instance()->PopNextLayer()) {
        }
        NetHarness::TearDown();
    }
};

TEST_F(PopupQueueNetTest, TheRequestCarriesUidAndGameIdSilentlyAndItsReplyQueuesNotices) {
    setPlayerUid(4242);
    bp::PmResponseNoticeList reply;
    auto* list = reply.mutable_notice_layer_list();
    for (int type : {0, 1, 0}) {
        bi::NoticeLayer* e = list->add_notice_layer_list();
        e->set_notice_layer_type(static_cast<bi::NoticeLayerType>(type));
        // The size is read after the entry was added, so the addresses end in 1, 2 and 3. Type 1
        // is the middle one, and just 1 and 3 may come out of the queue.
        e->set_notice_data("https://127.0.0.1/notice/" + std::to_string(list->notice_layer_list_size()));
    }
    server.On(pt::REQUEST_NOTICE_LIST, ServerReply::Message(reply));
    int done = 0;
    PopupManager::instance()->RequestNoticeList(nullptr, engine::CallFunc::create([&] { ++done; }));
    EXPECT_EQ(node()->overlay(), nullptr);
    ASSERT_TRUE(stepUntil([&] { return done > 0; }));
    // More frames after the first run, so that a second one would be counted.
    step(3);
    EXPECT_EQ(done, 1);

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].header.command, pt::REQUEST_NOTICE_LIST);
    bp::PmRequestNoticeList sent;
    ASSERT_TRUE(requests[0].ParseBody(sent));
    EXPECT_EQ(sent.uid(), 4242);
    EXPECT_EQ(sent.game_id(), bi::kLomariZolt);

    ChainPopup* first = PopupManager::instance()->PopNextLayer();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->content(), "https://127.0.0.1/notice/1");
    ChainPopup* second = PopupManager::instance()->PopNextLayer();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->content(), "https://127.0.0.1/notice/3");
    EXPECT_EQ(PopupManager::instance()->PopNextLayer(), nullptr);
}

// The request holds the done callback: an exchange that fails, or whose reply does not parse,
// never runs it and lets it go with the request.
TEST_F(PopupQueueNetTest, AFailedExchangeReleasesDoneWithoutRunningIt) {
    // The order matters: the refused round ends in the error scene, where completions are not run,
    // so it has to come last.
    for (bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "connection refused" : "reply does not parse");
        if (refused)
            ASSERT_TRUE(server.SetRefusing(true));
        else
            server.On(pt::REQUEST_NOTICE_LIST,
                      ServerReply::Body(pt::RESPONSE_NOTICE_LIST, {0xFF, 0xFF, 0xFF}));
        bool gone = false;
        int done = 0;
        // Shared, because a Sentinel held by value would set the flag as soon as one copy of the
        // lambda was destroyed.
        auto sentinel = std::make_shared<Sentinel>(&gone);
        PopupManager::instance()->RequestNoticeList(nullptr,
                                                    engine::CallFunc::create([&done, sentinel] { ++done; }));
        // With the test's own reference gone, the lambda holds the last one and the flag follows
        // the life of the callback.
        sentinel.reset();
        ASSERT_TRUE(stepUntil([&] { return gone; }));
        step(2);  // a scene change applies at the next frame
        EXPECT_EQ(done, 0);
        EXPECT_EQ(PopupManager::instance()->PopNextLayer(), nullptr);
        EXPECT_EQ(runningTag(), refused ? SCENE_NETWORK_ERROR : SCENE_RANKING);
    }
}

}  // namespace
}  // namespace zolt::test
