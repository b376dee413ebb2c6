// The popups over the ranking hub: the server notices and the pride messages of the popup queue,
// the notice's day check box, and the event page, with the platform web view each drives.

#include <string>
#include <vector>

#include "LobbyHarness.h"
#include "engine/base/Director.h"
#include "engine/base/UserDefault.h"
#include "engine/nodes/MenuItem.h"
#include "engine/text/Label.h"
#include "lobby/EventLayer.h"
#include "lobby/GiftBoxLayer.h"
#include "lobby/LastRankingNotice.h"
#include "lobby/PopupManager.h"
#include "lobby/PrideMessagePopup.h"
#include "lobby/RankingLayer.h"
#include "protocol_zolt/info.pb.h"
#include "protocol_zolt/packet.pb.h"
#include "shell/SceneManager.h"
#include "support/game/NetHarness.h"
#include "widgets/CheckBoxToggle.h"
#include "widgets/CommonBoxNode.h"

namespace zolt::test {
namespace {

constexpr int64_t kMe = 5000;
constexpr char kOk[] = "common/btn_result_ok.png";
// 2013-04-10 12:00 UTC: day 99 of a common year, counted from 0.
constexpr std::time_t kTenthOfApril = 1365595200;

// Notices enter the queue through queueNotices() and come out either on the hub, with openHub(),
// or alone in a scene, with showNotice(). What they do to the web view is read from the platform's
// call log by webCalls(). The queue, the user info and the day markers are shared singletons, so
// tests have to clear what they leave in them.
class NoticesTest : public NetHarness {
protected:
    void SetUp() override {
        NetHarness::SetUp();
        // Leaves SetUp() before the model is prepared, yet TearDown() still runs after a skip, so
        // the clean-up there must cope with a half-made fixture.
        if (!useGeneratedResources()) GTEST_SKIP() << "no generated resource tree";
        PrepareLobbyModel();
        SceneManager::SetCreateFunction(SCENE_RANKING, nullptr);
        SetPlayer(kMe, 10, 100, 5, 0);
        // Ann and Bob are the friends that messages can come from. 9999 is left out on purpose and
        // plays the stranger in the tests below.
        SetFriendsRanking({{2001, 30, "Ann"}, {2002, 20, "Bob"}, {kMe, 5}}, 2);
    }
    void TearDown() override {
        // The pop that returns null also lets go of the popup handed out last, so the loop clears
        // both the queue and the current popup. It comes before the model the popups were built
        // from is cleared.
        while (PopupManager::instance()->PopNextLayer()) {
        }
        ClearPlayerModel();
        NetHarness::TearDown();
        TextManager::instance()->Init();
    }
    // The web-view calls made since the last look, in order.
    std::vector<std::string> webCalls() {
        std::vector<std::string> out;
        for (const std::string& call : platform().calls())
            if (call.find("WebView") != std::string::npos) out.push_back(call);
        // Clears the whole log, calls outside the web view included, so the next look starts from
        // nothing.
        platform().clearCalls();
        return out;
    }
    // Queues notices as the notice list reply does.
    void queueNotices(const std::vector<std::pair<std::string, std::string>>& idAndPage) {
        bp::PmResponseNoticeList reply;
        for (const auto& [id, page] : idAndPage) {
            bi::NoticeLayer* e = reply.mutable_notice_layer_list()->add_notice_layer_list();
            e->set_notice_layer_type(bi::kNoticeDefault);
            e->set_notice_id(id);
            e->set_notice_data(page);
        }
        // Goes through the real reply handler, so a notice whose marker says today is dropped here
        // and never reaches the queue. No callback is passed.
        PopupManager::instance()->OnNoticeListResponse(reply, nullptr);
    }
    // A notice of the queue, shown alone in a running scene.
    LastRankingNotice* showNotice(const std::string& id) {
        // The address ends in the length of the id, for example 2 for "n1", because some ids hold
        // quotes or raw bytes that do not belong in an address.
        queueNotices({{id, "https://127.0.0.1/notice/" + std::to_string(id.size())}});
        // The cast is unchecked and holds because the queue has nothing but the notice just added.
        // A null from an empty queue stays null and is caught on the next line.
        auto* notice = static_cast<LastRankingNotice*>(PopupManager::instance()->PopNextLayer());
        if (!notice) return nullptr;
        startScene()->addChild(notice);
        step();
        return notice;
    }
    RankingLayer* openHub() {
        SceneManager::instance()->ChangeScene(SCENE_RANKING);
        step(2);
        std::vector<RankingLayer*> hubs = findAll<RankingLayer>(director()->getRunningScene());
        // Null unless the running scene holds exactly one hub.
        return hubs.size() == 1 ? hubs[0] : nullptr;
    }
};

TEST_F(NoticesTest, TwoNoticesThenThePrideMessagesOfFriendsShowOneAfterAnotherOnTheHub) {
    queueNotices({{"a", "https://127.0.0.1/notice/a"}, {"b", "https://127.0.0.1/notice/b"}});
    // The first field is the sender and the third the text type. The stranger 9999 gets no popup
    // from create(), so two of the three messages are queued, behind the two notices. Type 7 has
    // no text.
    std::vector<PrideMessage> messages = {{2001, 40, 0, 1}, {9999, 50, 1, 2}, {2002, 60, 7, 3}};
    for (PrideMessage& m : messages)
        if (PrideMessagePopup* popup = PrideMessagePopup::create(&m)) {
            // Queued popups wait hidden; the queue shows them when their turn comes.
            popup->setVisible(false);
            PopupManager::instance()->AppendNextLayer(popup);
        }
    EXPECT_TRUE(webCalls().empty());  // nothing loads while queued

    RankingLayer* hub = openHub();
    ASSERT_NE(hub, nullptr);
    // The first notice loads and shows its own page (the hub shows the view for a notice too).
    EXPECT_EQ(webCalls(), (std::vector<std::string>{"DisplayWebView(https://127.0.0.1/notice/a|opened)",
                                                    "ShowWebView", "ShowWebView"}));
    ASSERT_TRUE(tapImage(kOk));
    // The hide has to come before the next load. The other way round, closing notice a would take
    // the page of notice b off the screen.
    EXPECT_EQ(webCalls(),
              (std::vector<std::string>{"HideWebView", "DisplayWebView(https://127.0.0.1/notice/b|opened)",
                                        "ShowWebView"}));
    ASSERT_EQ(findAll<LastRankingNotice>(hub).size(), 1u);
    EXPECT_EQ(findAll<LastRankingNotice>(hub)[0]->notice_id(), "b");
    ASSERT_TRUE(tapImage(kOk));
    // What follows b is a pride message, which has no page, so nothing is loaded after the hide.
    EXPECT_EQ(webCalls(), std::vector<std::string>{"HideWebView"});
    EXPECT_TRUE(findAll<LastRankingNotice>(hub).empty());
    // Both were closed with the box ticked: put away for today (day 135 + 1).
    for (const char* id : {"a", "b"})
        EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey(LastRankingNotice::DayKey(id)), 136)
            << id;

    // The friends' messages, the stranger's skipped; no page over them.
    TextManager* texts = TextManager::instance();
    struct Shown {
        int64_t sender;
        const char* name;
        std::string text;
    };
    // Ann's message has type 0 and shows that wording. Bob's has type 7, and the empty string here
    // equals none of the five texts.
    const std::vector<Shown> shown = {{2001, "Ann", texts->GetPrideText(0)}, {2002, "Bob", ""}};
    for (const Shown& s : shown) {
        SCOPED_TRACE(s.name);
        std::vector<PrideMessagePopup*> popups = findAll<PrideMessagePopup>(hub);
        ASSERT_EQ(popups.size(), 1u);
        EXPECT_EQ(popups[0]->message().sender_uid, s.sender);
        EXPECT_EQ(findByText(popups[0], s.name).size(), 1u);
        // The comparison on the right is a bool that serves as the expected count. Ann's popup
        // must hold text 0 once and texts 1 to 4 not at all; Bob's must hold none of the five.
        for (int type = 0; type < 5; ++type)
            EXPECT_EQ(findByText(popups[0], texts->GetPrideText(type)).size(),
                      s.text == texts->GetPrideText(type))
                << type;
        // The dim takes a tap meant for the hub's gift box.
        ASSERT_TRUE(tapImage("common/icon_giftbox.png"));
        EXPECT_TRUE(findAll<GiftBoxLayer>(hub).empty());
        // Closing one popup brings up the next, so the following round finds Bob's in the same
        // hub.
        ASSERT_TRUE(tapImage(kOk));
    }
    EXPECT_TRUE(findAll<ChainPopup>(hub).empty());
    EXPECT_TRUE(webCalls().empty());
    EXPECT_EQ(PopupManager::instance()->GetCurrentLayer(), nullptr);
}

TEST_F(NoticesTest, APrideMessageFromSomeoneOutsideTheFriendsRankingGivesNoPopup) {
    PrideMessage stranger{9999, 10, 0, 0};
    EXPECT_EQ(PrideMessagePopup::create(&stranger), nullptr);
    EXPECT_EQ(PrideMessagePopup::create(nullptr), nullptr);
    // Drops the ranking itself. Ann, who was a friend until now, can no longer be found, so even
    // her message gives no popup.
    UserInfo::instance()->UpdateRankingInfoList(nullptr);
    PrideMessage ann{2001, 10, 0, 0};
    EXPECT_EQ(PrideMessagePopup::create(&ann), nullptr);  // no ranking yet
}

// Ticked is the check box's first state: closing without a tap puts the notice away for the day.
TEST_F(NoticesTest, TheCheckBoxDecidesWhetherTheNoticeIsPutAwayForTheDay) {
    struct Case {
        const char* name;
        // A std::string with an explicit length in the last case, since a C string would end at
        // the zero byte and leave two of the five bytes.
        std::string id;
        int taps;
        int stored;  // 0: nothing stored
    };
    // 10 April is day 99, so a notice put away then stores 99 + 1 = 100. The box starts ticked and
    // a tap flips it, so an even number of taps stores the marker and an odd number stores none.
    const std::vector<Case> cases = {
        {"no tap", "n1", 0, 100},
        {"one tap", "n1", 1, 0},
        {"two taps", "n1", 2, 100},
        // Through the store's escaping: the id cannot write another entry.
        {"markup in the id", "x\" value=\"1\"/><entry key=\"rank_sync", 0, 100},
        {"bytes in the id", std::string("\n%\0\xff=", 5), 0, 100},
    };
    engine::UserDefault* store = engine::UserDefault::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before left the clock on 11 April, so it is set back first.
        setWallTime(kTenthOfApril);
        // Three cases share the id "n1". With the marker of an earlier one still stored, the
        // notice would not be queued and showNotice() would return null.
        store->deleteValueForKey(LastRankingNotice::DayKey(c.id));
        LastRankingNotice* notice = showNotice(c.id);
        ASSERT_NE(notice, nullptr);
        for (int i = 0; i < c.taps; ++i) ASSERT_TRUE(tapImage("common/checkbox.png"));
        EXPECT_EQ(IsTicked(notice->checkbox()), c.taps % 2 == 0);
        ASSERT_TRUE(tapImage(kOk));
        EXPECT_TRUE(director()->getRunningScene()->getChildren().empty());
        // Reading the store afresh sends the key through writing and parsing, where a badly
        // escaped id would show up.
        store->reload();
        EXPECT_EQ(store->getIntegerForKey(LastRankingNotice::DayKey(c.id)), c.stored);
        // The markup id tries to add an entry under this very key, so its value must be unchanged.
        EXPECT_EQ(store->getInteger64ForKey("rank_sync"), kStartTime);

        // The notice list that day leaves it out; the next day shows it again.
        for (const std::time_t when : {kTenthOfApril, kTenthOfApril + 86400}) {
            setWallTime(when);
            queueNotices({{c.id, "https://127.0.0.1/notice/x"}});
            const bool queued = PopupManager::instance()->PopNextLayer() != nullptr;
            // With 100 stored, 10 April holds the notice back and 11 April, whose own marker would
            // be 101, lets it through. With nothing stored it is queued on both days.
            EXPECT_EQ(queued, c.stored == 0 || when != kTenthOfApril) << when;
            // Releases the notice popped above, so it does not stay the current popup into the
            // next round.
            PopupManager::instance()->PopNextLayer();
        }
    }
}

TEST_F(NoticesTest, ANoticeLeavingTheScreenTakesItsPageAlong) {
    ASSERT_NE(showNotice("gone"), nullptr);
    EXPECT_EQ(webCalls().size(), 2u);  // loaded and shown
    // Replaces the running scene without touching the notice's button, so the hide has to come
    // from the notice leaving the scene.
    startScene();
    step();
    EXPECT_EQ(webCalls(), std::vector<std::string>{"HideWebView"});
}

TEST_F(NoticesTest, TheEventPageShowsOnlyAWebAddressAndClosesByOkOrBackOrLeaving) {
    struct Case {
        const char* name;
        const char* address;
        const char* close;  // "ok", "back" or "leave"
        std::vector<std::string> opened;
        std::vector<std::string> closed;
    };
    const std::string page = "https://127.0.0.1/notice/event";
    // The addresses point into page, which therefore has to outlive the cases. The last three open
    // no page, so closing them must not send a hide either.
    const std::vector<Case> cases = {
        {"ok", page.c_str(), "ok", {"DisplayWebView(" + page + "|opened)", "ShowWebView"}, {"HideWebView"}},
        {"back key",
         page.c_str(),
         "back",
         {"DisplayWebView(" + page + "|opened)", "ShowWebView"},
         {"HideWebView"}},
        {"scene change",
         page.c_str(),
         "leave",
         {"DisplayWebView(" + page + "|opened)", "ShowWebView"},
         {"HideWebView"}},
        {"script address", "javascript:alert(1)", "ok", {}, {}},
        {"file address", "file:///etc/passwd", "back", {}, {}},
        {"no address", "", "ok", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the layer is created, as the layer takes its address from the user info.
        UserInfo::instance()->set_event_url(c.address);
        engine::Scene* scene = startScene();
        EventLayer* layer = EventLayer::create();
        ASSERT_NE(layer, nullptr);
        scene->addChild(layer);
        step();
        EXPECT_EQ(webCalls(), c.opened);
        // The assert can stand without braces before the else, because the test macros guard
        // against a dangling else. The step after the branches serves all three ways of closing.
        if (std::string(c.close) == "ok")
            ASSERT_TRUE(tapImage(kOk));
        else if (std::string(c.close) == "back")
            pressBack();
        else
            startScene();
        step();
        EXPECT_TRUE(findAll<EventLayer>(director()->getRunningScene()).empty());
        EXPECT_EQ(webCalls(), c.closed);
    }
}

// The text of each type within the box (520 wide, the text at x 142); other types show none.
TEST_F(NoticesTest, EachPrideTextFitsTheBox) {
    TextManager* texts = TextManager::instance();
    // Texts exist for types 0 to 4; -1 and 5 are the first values past either end. They still give
    // a popup, with one empty label.
    for (int type = -1; type <= 5; ++type) {
        SCOPED_TRACE(type);
        engine::Scene* scene = startScene();
        PrideMessage m{2001, 40, type, 0};
        PrideMessagePopup* popup = PrideMessagePopup::create(&m);
        ASSERT_NE(popup, nullptr);
        scene->addChild(popup);
        const std::string text = texts->GetPrideText(type);
        EXPECT_EQ(text.empty(), type < 0 || type > 4);
        const std::vector<engine::Node*> labels = findByText(popup->box(), text);
        ASSERT_EQ(labels.size(), 1u);
        // The right edge must stay 10 px short of the box's 520. From x 142 that leaves 510 - 142
        // = 368 px for the text.
        EXPECT_LE(labels[0]->getPositionX() + labels[0]->getContentSize().width, 520 - 10);
    }
}

TEST_F(NoticesTest, PrideNamesOfAnyBytesAndLengthLayOut) {
    // Bytes that are not valid UTF-8, multi-byte characters, a name far wider than the box, and no
    // name.
    const std::vector<std::string> names = {std::string("\xff\xfe\xc3(", 4), "\xe5\x90\x8d\xf0\x9f\x90\xbc",
                                            std::string(300, 'W'), ""};
    for (const std::string& name : names) {
        SCOPED_TRACE(name.size());
        // The popup takes the name from the ranking entry of the sender, not from the message, so
        // the ranking is replaced for each name.
        SetFriendsRanking({{2001, 30, name}, {kMe, 5}}, 1);
        // The type must be one that has a text. With an empty text label beside it, the empty name
        // would match two labels and not one.
        PrideMessage m{2001, 40, 2, 0};
        engine::Scene* scene = startScene();
        PrideMessagePopup* popup = PrideMessagePopup::create(&m);
        ASSERT_NE(popup, nullptr);
        scene->addChild(popup);
        const std::vector<engine::Node*> labels = findByText(popup, name);
        ASSERT_EQ(labels.size(), 1u);
        // A name that is not empty must take up some width, even if its bytes form no valid text.
        EXPECT_EQ(labels[0]->getContentSize().width > 0, !name.empty());
        step(2);
    }
}

}  // namespace
}  // namespace zolt::test
