// The popup queue: popups chained in one parent, and the notice list reply turned into queued
// notices by the per-day marker.

#include <string>
#include <vector>

#include "engine/actions/ActionInstant.h"
#include "engine/base/UserDefault.h"
#include "lobby/ChainPopup.h"
#include "lobby/LastRankingNotice.h"
#include "lobby/PopupManager.h"
#include "protocol_zolt/info.pb.h"
#include "protocol_zolt/packet.pb.h"
#include "support/game/GameHarness.h"

namespace zolt::test {
namespace {

// A chained popup that says when it is destroyed.
class TracedPopup : public ChainPopup {
public:
    // The name is kept as the popup's content and is written to gone on destruction, so gone has
    // to outlive the popup.
    static TracedPopup* create(std::vector<std::string>* gone, const std::string& name) {
        TracedPopup* p = engine::createDefault<TracedPopup>();
        p->gone_ = gone;
        p->set_content(name);
        p->setVisible(false);
        return p;
    }
    ~TracedPopup() override {
        // The pointer is null between construction and the assignment in create().
        if (gone_) gone_->push_back(content());
    }

private:
    std::vector<std::string>* gone_ = nullptr;
};

// Destruction is what these tests watch: a popup's name in the gone list tells that its last
// reference was dropped, and the order of names tells when. The manager is a singleton, so popups
// left over would reach the next test.
class PopupQueueTest : public GameHarness {
protected:
    void TearDown() override {
        // Empties the queue and the current popup, so nothing outlives the test.
        while (PopupManager::instance()->PopNextLayer()) {
        }
        GameHarness::TearDown();
    }
    // The popups waiting in the queue, handed out one by one (each is released by the next).
    std::vector<std::pair<std::string, std::string>> DrainQueue() {
        // Holds copies of the strings and no popup pointers, because each pop releases the popup
        // handed out before it.
        std::vector<std::pair<std::string, std::string>> out;
        while (ChainPopup* p = PopupManager::instance()->PopNextLayer())
            out.emplace_back(p->content(), p->notice_id());
        return out;
    }
};

TEST_F(PopupQueueTest, ThreeChainedPopupsShowOneAfterAnotherInOneParentAndTheChainEnds) {
    engine::Scene* scene = startScene();
    engine::Node* parent = engine::Node::create();
    scene->addChild(parent);
    std::vector<std::string> gone;
    PopupManager* manager = PopupManager::instance();
    for (const char* name : {"first", "second", "third"})
        manager->AppendNextLayer(TracedPopup::create(&gone, name));
    step();  // only the queue holds them now
    EXPECT_TRUE(gone.empty());

    // Only the first popup is popped and added by hand. The later ones must be put into the same
    // parent by the click that closes the one before.
    ChainPopup* shown = manager->PopNextLayer();
    ASSERT_NE(shown, nullptr);
    parent->addChild(shown);
    for (const char* expected : {"first", "second", "third"}) {
        SCOPED_TRACE(expected);
        ASSERT_EQ(parent->getChildrenCount(), 1u);
        // Fetched from the parent again on each round, since the popup clicked last time has been
        // destroyed.
        shown = static_cast<ChainPopup*>(parent->getChildren()[0]);
        EXPECT_EQ(shown->content(), expected);
        // It was created hidden, so being visible here is the work of the queue.
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(manager->GetCurrentLayer(), shown);
        shown->ConfirmButtonClick(nullptr);
        step();
    }
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(manager->GetCurrentLayer(), nullptr);
    // The names are added by the destructor, so this shows that all three were freed, in the order
    // they were shown.
    EXPECT_EQ(gone, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(manager->PopNextLayer(), nullptr);
}

TEST_F(PopupQueueTest, PopOnAnEmptyQueueReleasesThePopupHandedOutBefore) {
    std::vector<std::string> gone;
    PopupManager::instance()->AppendNextLayer(TracedPopup::create(&gone, "only"));
    ASSERT_NE(PopupManager::instance()->PopNextLayer(), nullptr);
    step();
    EXPECT_TRUE(gone.empty());  // held as the current popup
    // Returns null but still drops the current popup. The name is in the list at once, with no
    // step in between.
    EXPECT_EQ(PopupManager::instance()->PopNextLayer(), nullptr);
    EXPECT_EQ(gone, std::vector<std::string>{"only"});
}

TEST_F(PopupQueueTest, ClosingAPopupWithoutParentStillHandsOnAndFreesItSafely) {
    std::vector<std::string> gone;
    PopupManager* manager = PopupManager::instance();
    manager->AppendNextLayer(TracedPopup::create(&gone, "a"));
    manager->AppendNextLayer(TracedPopup::create(&gone, "b"));
    step();
    ChainPopup* a = manager->PopNextLayer();
    // The click pops b, and that releases a while its own method is still running. From here on
    // the pointer a must not be used.
    a->ConfirmButtonClick(nullptr);  // the queue held its last reference
    EXPECT_EQ(gone, std::vector<std::string>{"a"});
    // b has become the current popup although there was no parent to put it in.
    ASSERT_NE(manager->GetCurrentLayer(), nullptr);
    EXPECT_EQ(manager->GetCurrentLayer()->content(), "b");
    EXPECT_EQ(manager->PopNextLayer(), nullptr);
    EXPECT_EQ(gone, (std::vector<std::string>{"a", "b"}));
}

// A null id leaves the field unset, which differs from an empty one. The type is an int so that
// tests can write 0 for a notice and 1 for an event.
bi::NoticeLayer Entry(int type, const char* id, const std::string& data) {
    bi::NoticeLayer e;
    e.set_notice_layer_type(static_cast<bi::NoticeLayerType>(type));
    if (id) e.set_notice_id(id);
    e.set_notice_data(data);
    return e;
}

// 2013-05-16 is day 135 of its year (0-based): a notice put away that day stores 136.
TEST_F(PopupQueueTest, TheReplyQueuesKindZeroNoticesNotPutAwayToday) {
    struct Case {
        const char* name;
        std::time_t now;
        int marker;  // stored under "notice" + "n1"; 0 stores nothing
        std::vector<std::string> queued;
    };
    const std::time_t day = 86400;
    // A marker holds a notice back if it equals today's day number plus one. At the start time
    // that is 135 + 1 = 136; a day later it is 137, so 136 no longer counts. 365 days later is 16
    // May again, with no leap day between, and 136 matches once more because the marker holds no
    // year.
    const std::vector<Case> cases = {
        {"no marker", kStartTime, 0, {"p1", "p-no-id", "p1-again"}},
        {"put away today", kStartTime, 136, {"p-no-id"}},  // both entries of id n1 share it
        {"put away yesterday", kStartTime, 135, {"p1", "p-no-id", "p1-again"}},
        {"tomorrow", kStartTime + day, 136, {"p1", "p-no-id", "p1-again"}},
        {"same day a year later", kStartTime + 365 * day, 136, {"p-no-id"}},
    };
    bp::PmResponseNoticeList reply;
    // The same reply serves all the cases. The event entry must never be queued, and two entries
    // with one id are both queued if the id has no marker for today.
    auto* list = reply.mutable_notice_layer_list()->mutable_notice_layer_list();
    *list->Add() = Entry(0, "n1", "p1");
    *list->Add() = Entry(1, "ev", "p-event");
    *list->Add() = Entry(0, nullptr, "p-no-id");
    *list->Add() = Entry(0, "n1", "p1-again");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setWallTime(c.now);
        engine::UserDefault* store = engine::UserDefault::getInstance();
        // Both keys are removed first, so a marker from the case before cannot decide this one.
        store->deleteValueForKey("notice");
        store->deleteValueForKey("noticen1");
        if (c.marker) {
            store->setIntegerForKey("noticen1", c.marker);
            store->setIntegerForKey("notice", 136);  // the id-less key is never read
        }
        int done = 0;
        // The callback has to run before the handler returns: done is read right after, with no
        // step. It runs once for the whole reply, not once per entry.
        PopupManager::instance()->OnNoticeListResponse(reply, engine::CallFunc::create([&] { ++done; }));
        EXPECT_EQ(done, 1);
        // Queued hidden, and no page loaded yet.
        EXPECT_TRUE(platform().calls().empty());
        std::vector<std::string> queued;
        for (const auto& [content, id] : DrainQueue()) queued.push_back(content);
        EXPECT_EQ(queued, c.queued);
        platform().clearCalls();
    }
}

TEST_F(PopupQueueTest, AReplyOfOnlyEventEntriesQueuesNothingAndStillRunsDone) {
    bp::PmResponseNoticeList reply;
    *reply.mutable_notice_layer_list()->add_notice_layer_list() = Entry(1, "e", "https://x/e");
    int done = 0;
    PopupManager::instance()->OnNoticeListResponse(reply, engine::CallFunc::create([&] { ++done; }));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(PopupManager::instance()->PopNextLayer(), nullptr);
    // A reply without a list and without a callback must be taken as an empty one.
    PopupManager::instance()->OnNoticeListResponse(bp::PmResponseNoticeList(), nullptr);  // no callback
    EXPECT_EQ(PopupManager::instance()->PopNextLayer(), nullptr);
}

TEST_F(PopupQueueTest, ANoticeLoadsItsOwnPageWhenShownAndOnlyWebAddresses) {
    engine::Scene* scene = startScene();
    bp::PmResponseNoticeList reply;
    // The addresses are an ordinary one, one with a scheme that is no web address, and one with
    // its scheme in capitals, which must still be accepted.
    auto* list = reply.mutable_notice_layer_list()->mutable_notice_layer_list();
    *list->Add() = Entry(0, "a", "https://127.0.0.1/notice/a");
    *list->Add() = Entry(0, "b", "javascript:alert(1)");
    *list->Add() = Entry(0, "c", "HTTP://127.0.0.1/notice/c");
    PopupManager::instance()->OnNoticeListResponse(reply, nullptr);
    EXPECT_TRUE(platform().calls().empty());

    auto* notice = static_cast<LastRankingNotice*>(PopupManager::instance()->PopNextLayer());
    // The scene is already running, so adding the notice loads its page at once and no step is
    // needed.
    scene->addChild(notice);
    EXPECT_EQ(platform().calls(),
              (std::vector<std::string>{"DisplayWebView(https://127.0.0.1/notice/a|opened)", "ShowWebView"}));
    platform().clearCalls();
    notice->CloseButtonClick(nullptr);  // hides its page; the next one shows and opens nothing
    EXPECT_EQ(platform().calls(), std::vector<std::string>{"HideWebView"});
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    // The close put b into the scene in place of a. It is shown like any other notice, even though
    // its address is refused.
    notice = static_cast<LastRankingNotice*>(scene->getChildren()[0]);
    EXPECT_EQ(notice->notice_id(), "b");
    platform().clearCalls();
    // b opened no page, so its close sends no hide. The calls expected below are those of c alone.
    notice->CloseButtonClick(nullptr);
    EXPECT_EQ(platform().calls(),
              (std::vector<std::string>{"DisplayWebView(HTTP://127.0.0.1/notice/c|opened)", "ShowWebView"}));
}

}  // namespace
}  // namespace zolt::test
