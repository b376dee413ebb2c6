// The find-friend screen against the fake game server: candidate pages, friends' numbers left
// out, the name filter, the once-a-day invitation with its SMS, report and heart, the
// find-by-ID box, the tabs, the out-of-hearts tour and the popup texts.

#include <string>
#include <vector>

#include "LobbyHarness.h"
#include "engine/base/UserDefault.h"
#include "engine/input/IMEDispatcher.h"
#include "engine/text/Label.h"
#include "entry/TutorialLayer.h"
#include "lobby/ContactHelperNode.h"
#include "lobby/FindFriendLayer.h"
#include "lobby/FindFriendScene.h"
#include "lobby/FindIdPopup.h"
#include "lobby/SearchTextField.h"
#include "protocol_zolt/packet.pb.h"
#include "shell/Migration.h"
#include "shell/RandomWrapper.h"
#include "shell/SceneManager.h"
#include "support/game/NetHarness.h"
#include "widgets/CommonBoxNode.h"
#include "widgets/CommonButton.h"
#include "widgets/CommonTextField.h"
#include "widgets/ListView.h"
#include "widgets/ListViewItem.h"
#include "widgets/PopUp.h"
#include "widgets/PopupTextOk.h"
#include "widgets/PopupTextYesNo.h"

namespace zolt::test {
namespace {

using gameserver::ServerReply;

// The player's own uid. The friends that open() makes count up from 2001, so they never share it.
constexpr int64_t kMe = 1000;

// "name::number" records of n contacts C0, C1... with numbers 0100, 0101...
std::string Contacts(int n) {
    // The separator goes in front of each record but the first, so Contacts(2) gives
    // "C0::100||C1::101". For n = 0 the text is empty, which open() takes as "no crawl at all".
    std::string text;
    for (int i = 0; i < n; ++i)
        text += (i ? "||C" : "C") + std::to_string(i) + "::" + std::to_string(100 + i);
    return text;
}

// What rowsOf() reads off the list that is on screen: the invitation boxes, the contacts' names
// and the fillers, told apart by the images their rows use.
struct Rows {
    int boxes = 0;
    std::vector<std::string> names;  // of the contact rows, in order
    int fillers = 0;
};

class FindFriendTest : public NetHarness {
protected:
    // The skip leaves before the model is prepared, and the test body then does not run.
    // TearDown() still does, so it must cope with a model that was never filled.
    void SetUp() override {
        NetHarness::SetUp();
        if (!useGeneratedResources()) GTEST_SKIP() << "no generated resource tree";
        PrepareLobbyModel();
    }
    // The model is a singleton that outlives the test. It is emptied here so the next test does
    // not start with this one's player and rankings.
    void TearDown() override {
        ClearPlayerModel();
        NetHarness::TearDown();
    }
    // The helper takes the crawl over (before the player has a uid: no sync), then the player
    // with these hearts and friends' numbers opens the screen.
    FindFriendLayer* open(const std::string& contacts, const std::vector<std::string>& friendNumbers = {},
                          int hearts = 5) {
        // With an empty string the helper neither starts a crawl nor takes one over, so the screen
        // opens on whatever the helper holds already.
        if (!contacts.empty()) {
            platform().setAnswer("contacts", contacts.c_str());
            ContactHelperNode::instance()->StartCrawling();
            ContactHelperNode::instance()->CheckCrawlContactFinished();
        }
        SetPlayer(kMe, 0, 0, hearts, kStartTime);
        // Row 0 is the player, as the ranking counts him too. The friends follow with uids 2001,
        // 2002 and so on, so friend i sits at index i + 1, which the loop that sets the numbers
        // relies on.
        std::vector<RankRow> friends{{kMe, 1, "Me"}};
        for (size_t i = 0; i < friendNumbers.size(); ++i)
            friends.push_back({2001 + static_cast<int64_t>(i), 1});
        SetFriendsRanking(friends, static_cast<int>(friends.size()));
        // RankRow has no phone number, so the numbers are put straight into the model's own list.
        // This has to come before the scene change: the screen leaves these numbers out of its
        // candidates.
        for (size_t i = 0; i < friendNumbers.size(); ++i)
            UserInfo::instance()
                ->ranking_info_list()
                ->mutable_ranking_info_list(static_cast<int>(i) + 1)
                ->set_number(friendNumbers[i]);
        // A test may call open() again while a find-friend scene is still running. Without this
        // comparison the wait would end at once on the old scene and hand back its layer.
        engine::Scene* before = director()->getRunningScene();
        SceneManager::instance()->ChangeScene(SCENE_FIND_FRIEND);
        FindFriendScene* scene = nullptr;
        stepUntil([&] {
            scene = dynamic_cast<FindFriendScene*>(director()->getRunningScene());
            return scene && scene != before;
        });
        // Null when the scene did not appear in time, so each caller asserts the layer before
        // using it.
        return scene ? scene->layer() : nullptr;
    }
    static Rows rowsOf(FindFriendLayer* layer) {
        Rows rows;
        // Boxes and fillers are counted before the check for the contact background, because that
        // check skips every row without it. A contact's name is taken from the first label of its
        // row; "?" stands for a contact row without labels.
        for (ListViewItem* row : layer->list()->get_item_vector()) {
            if (!findByImage(row, "invite_friend/list_back_normal.png").empty()) ++rows.boxes;
            if (!findByImage(row, "find_friend/list_wrapper.png").empty()) ++rows.fillers;
            if (findByImage(row, "invite_friend/list_back.png").empty()) continue;
            std::vector<engine::Label*> labels = findAll<engine::Label>(row);
            rows.names.push_back(labels.empty() ? "?" : labels[0]->getString());
        }
        return rows;
    }
    // The SMS button of the contact row showing the name.
    static CommonButton* smsOf(FindFriendLayer* layer, const std::string& name) {
        for (ListViewItem* row : layer->list()->get_item_vector())
            if (!findByText(row, name).empty()) {
                // Null unless the row holds exactly one button, so a test cannot press the wrong
                // one by accident.
                std::vector<CommonButton*> buttons = findAll<CommonButton>(row);
                return buttons.size() == 1 ? buttons[0] : nullptr;
            }
        return nullptr;
    }
    static std::string popupText(engine::Node* parent) {
        // Anything but exactly one popup gives "popups: N" instead of a text, so a failed
        // comparison shows the count. Tests therefore have to close answered popups before they
        // look at the next one.
        std::vector<PopUp*> popups = findAll<PopUp>(parent);
        if (popups.size() != 1) return "popups: " + std::to_string(popups.size());
        for (engine::Label* label : findAll<engine::Label>(popups[0]->box()))
            if (!label->getString().empty()) return label->getString();
        return "";
    }
    static std::string text(int n) { return TextManager::instance()->GetText(n); }
    static void closePopups(engine::Node* parent) {
        for (PopUp* popup : findAll<PopUp>(parent)) popup->removeFromParent();
    }
    void type(FindFriendLayer* layer, const std::string& text) {
        // The bytes go in one at a time, as from a keyboard: typing "Jo" passes through "J" first.
        for (char c : text) layer->search_field()->insertText(&c, 1);
    }
};

TEST_F(FindFriendTest, CandidatesComeTwentyAPageWithTheInvitationBoxAndFillers) {
    // Twenty contacts fill a page, so 45 make pages of 20, 20 and 5. An exact 20 opens no empty
    // second page, and no contacts at all still make one page.
    struct Case {
        int contacts;
        int pages;
        std::vector<int> perPage;  // contact rows on each page
    } cases[] = {{45, 3, {20, 20, 5}}, {20, 1, {20}}, {3, 1, {3}}, {0, 1, {0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contacts);
        // The helper takes a crawl over only once, so without the reset the later cases would go
        // on with the 45 contacts of the first. The reset also drops the running scene, hence the
        // new connection.
        engine::Director::getInstance()->reset();
        connectTo(server.port());
        FindFriendLayer* layer = open(Contacts(c.contacts));
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->candidate_count(), c.contacts);
        EXPECT_EQ(layer->page_count(), c.pages);
        for (int page = 1; page <= c.pages; ++page) {
            SCOPED_TRACE(page);
            if (page > 1) layer->NextPage(nullptr);
            EXPECT_EQ(layer->current_page(), page);
            const Rows rows = rowsOf(layer);
            EXPECT_EQ(rows.boxes, 1);
            const int shown = c.perPage[static_cast<size_t>(page - 1)];
            ASSERT_EQ(rows.names.size(), static_cast<size_t>(shown));
            if (shown > 0) {
                // Names run on across the pages: page 3 begins with C40.
                EXPECT_EQ(rows.names[0], "C" + std::to_string(20 * (page - 1)));
            }
            // Fillers bring a short page up to six rows, not counting the invitation box: 5
            // contacts get 1, 3 get 3, none get 6, and 20 need none.
            EXPECT_EQ(rows.fillers, shown <= 5 ? 6 - shown : 0);
            EXPECT_EQ(layer->prev_button()->isVisible(), page > 1);
            EXPECT_EQ(layer->next_button()->isVisible(), page < c.pages);
        }
        // Past either end the page stays.
        layer->NextPage(nullptr);
        EXPECT_EQ(layer->current_page(), c.pages);
        // More steps back than there are pages: from page 3 two calls reach page 1, and the other
        // two must change nothing.
        for (int i = 0; i < c.pages + 1; ++i) layer->PrevPage(nullptr);
        EXPECT_EQ(layer->current_page(), 1);
        EXPECT_FALSE(layer->prev_button()->isVisible());
    }
}

TEST_F(FindFriendTest, AFriendsNumberIsNeverOfferedAndDuplicatesOfOthersAre) {
    // Ann and Di share the friend's number 111 and both drop out. Bo and Cy share 222, which is no
    // friend's, and both stay. The friend's number 444 matches no contact and has no effect.
    FindFriendLayer* layer = open("Ann::111||Bo::222||Cy::222||Di::111||Ed::333", {"111", "444"});
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->candidate_count(), 3);
    EXPECT_EQ(rowsOf(layer).names, (std::vector<std::string>{"Bo", "Cy", "Ed"}));
    // The SMS buttons carry the positions of the page list.
    layer->InviteButtonCallback(smsOf(layer, "Ed"));
    // Ed is at index 2 of the candidates, while index 2 of the address book is Cy with 222.
    // Getting 333 shows that the button's position is looked up in the candidates.
    EXPECT_EQ(layer->selected_number(), "333");
}

TEST_F(FindFriendTest, ThePrefixFilterShowsEveryMatchWithoutTheBoxAndDeletingItShowsPageOneAgain) {
    std::string contacts = Contacts(30);
    // These six follow C29, so they land on page 2. "jo" tests the letter case, "J" is shorter
    // than the prefix typed below, and the last name is not valid UTF-8.
    contacts += "||Jo::900||jo::901||Joan::902||J::903||Jolly::904||\xff\xfe::905";
    FindFriendLayer* layer = open(contacts);
    ASSERT_NE(layer, nullptr);
    layer->NextPage(nullptr);  // the matches lie on page 2
    step(60);                  // the start animation ends
    // The list has to be at rest here. Only then does the zero after typing show that filtering
    // starts no animation, in contrast to the return to page one further down.
    ASSERT_EQ(layer->list()->base_node()->numberOfRunningActions(), 0u);
    type(layer, "Jo");
    EXPECT_TRUE(layer->filter_on());
    Rows rows = rowsOf(layer);
    EXPECT_EQ(rows.boxes, 0);
    // "jo" differs in case and "J" is too short. The matches keep the order of the address book,
    // and three of them leave three fillers.
    EXPECT_EQ(rows.names, (std::vector<std::string>{"Jo", "Joan", "Jolly"}));
    EXPECT_EQ(rows.fillers, 3);
    EXPECT_EQ(layer->list()->base_node()->numberOfRunningActions(), 0u);
    EXPECT_EQ(layer->current_page(), 2);  // left as it was
    // Joan is the second match but far down the address book, so the button must lead to the right
    // contact with the filter on as well.
    layer->InviteButtonCallback(smsOf(layer, "Joan"));
    EXPECT_EQ(layer->selected_number(), "902");
    closePopups(layer);

    layer->search_field()->deleteBackward();
    // With the prefix cut to "J" the contact "J" matches too, in its address book place between
    // Joan and Jolly.
    EXPECT_EQ(rowsOf(layer).names, (std::vector<std::string>{"Jo", "Joan", "J", "Jolly"}));
    layer->search_field()->deleteBackward();
    EXPECT_FALSE(layer->filter_on());
    rows = rowsOf(layer);
    EXPECT_EQ(rows.boxes, 1);
    ASSERT_EQ(rows.names.size(), 20u);
    EXPECT_EQ(rows.names[0], "C0");
    EXPECT_GT(layer->list()->base_node()->numberOfRunningActions(), 0u);
    // A name of any bytes draws and is matched byte for byte.
    type(layer, "\xff");
    EXPECT_EQ(rowsOf(layer).names, (std::vector<std::string>{"\xff\xfe"}));
}

TEST_F(FindFriendTest, ANumberIsInvitedOnceADayForOneHeartEach) {
    // The number's bytes go into the key as they are: the store escapes them.
    const std::string number = "010 1=2\n#3";
    FindFriendLayer* layer = open("Ann::" + number, {}, 5);
    ASSERT_NE(layer, nullptr);
    const std::string url = Migration::instance()->GetUpdateApkURL();
    UserInfo* model = UserInfo::instance();
    // The wait is a full 86400 seconds from the last invitation sent: one second less is refused
    // and leaves the hearts at 6, the exact second is accepted and gives the seventh.
    struct Case {
        long long at;  // seconds after the first invitation
        bool sent;
        int hearts;  // after it
        int sms;     // the text drawn
    } cases[] = {{0, true, 6, 25}, {86399, false, 6, 0}, {86400, true, 7, 23}};
    size_t reports = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        setWallTime(kStartTime + c.at);
        platform().clearCalls();
        // The drawn number is added to 23 to give the SMS text: 2 picks text 25, 0 picks text 23.
        // The refused case draws no text, so nothing is scripted for it.
        if (c.sent) RandomWrapper::instance()->Script({c.sms - 23});
        layer->InviteButtonCallback(smsOf(layer, "Ann"));
        // The question appears in the refused case as well; the day limit shows only in the answer
        // after Yes, text 90 or 99.
        EXPECT_EQ(popupText(layer), text(29));
        std::vector<PopupTextYesNo*> question = findAll<PopupTextYesNo>(layer);
        ASSERT_EQ(question.size(), 1u);
        question[0]->YesButtonClick(nullptr);
        EXPECT_EQ(popupText(layer), text(c.sent ? 90 : 99));
        EXPECT_EQ(model->game_info()->heart(), c.hearts);
        if (c.sent) {
            ++reports;
            ASSERT_EQ(platform().calls().size(), 1u);
            EXPECT_EQ(platform().calls()[0], "sendSms(" + number + "|" + text(c.sms) + url + ")");
            EXPECT_EQ(engine::UserDefault::getInstance()->getInteger64ForKey("invite_" + number),
                      kStartTime + c.at);
            // The report goes silently: no overlay.
            EXPECT_EQ(node()->overlay(), nullptr);
            // The count is a running total for the whole test, not for this case, so it is raised
            // before the wait.
            ASSERT_TRUE(awaitReplies(pt::REQUEST_INVITE_SEND, reports));
        } else {
            EXPECT_TRUE(platform().calls().empty());
        }
        closePopups(layer);
        // A few frames give a report that should not exist the chance to reach the server before
        // the total is compared.
        step(5);
        EXPECT_EQ(requestsOf(pt::REQUEST_INVITE_SEND), reports);
    }
    bp::PmRequestInviteSend report;
    const std::vector<gameserver::RecordedRequest> sent = server.requests();
    // Each parse replaces the previous content, so the last report sent is the one checked below.
    for (const gameserver::RecordedRequest& r : sent)
        if (r.header.command == pt::REQUEST_INVITE_SEND) {
            ASSERT_TRUE(report.ParseFromArray(r.body.data(), static_cast<int>(r.body.size())));
        }
    EXPECT_EQ(report.uid(), kMe);
    EXPECT_EQ(report.phonenumber(), number);
    EXPECT_FALSE(report.has_type());
    // The key survives the store's file; the invited contact stays offered.
    engine::UserDefault::getInstance()->flush();
    engine::UserDefault::getInstance()->reload();
    // Both accepted invitations write the same key; the later time is the one left.
    EXPECT_EQ(engine::UserDefault::getInstance()->getInteger64ForKey("invite_" + number), kStartTime + 86400);
    EXPECT_EQ(rowsOf(layer).names, (std::vector<std::string>{"Ann"}));
    const std::string log = clientLog();
    EXPECT_EQ(log.find("Ann"), std::string::npos);
    EXPECT_EQ(log.find("010 1"), std::string::npos);
}

TEST_F(FindFriendTest, TheInvitationHeartFollowsTheRefillFirst) {
    FindFriendLayer* layer = open("Ann::1", {}, 3);
    ASSERT_NE(layer, nullptr);
    // Two refills are due: 3 + 2, then the invitation's heart.
    UserInfo::instance()->game_info()->set_last_energy_inc_time(kStartTime - 2 * 480 - 10);
    layer->InviteButtonCallback(smsOf(layer, "Ann"));
    findAll<PopupTextYesNo>(layer)[0]->YesButtonClick(nullptr);
    EXPECT_EQ(UserInfo::instance()->game_info()->heart(), 6);
    EXPECT_EQ(UserInfo::instance()->game_info()->last_energy_inc_time(), 0);
    ASSERT_TRUE(awaitReplies(pt::REQUEST_INVITE_SEND, 1));
}

TEST_F(FindFriendTest, FindByIdRefusesTheOwnLoginAndSendsAnyOtherTextAsTheUid) {
    UserInfo::instance()->set_user_id("me_login");
    FindFriendLayer* layer = open("");
    ASSERT_NE(layer, nullptr);
    FindIdPopup* box = layer->id_popup();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(findByText(box, text(94) + std::to_string(kMe) + ")").empty());
    // Opening this tab swaps the list for the box, moves the tab mark and gives the box's field
    // the keyboard.
    layer->OpenFindIdPopup(nullptr);
    EXPECT_FALSE(layer->list_layer()->isVisible());
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(layer->tab_mark()->getPosition(), engine::Point(215, 960));
    EXPECT_EQ(engine::IMEDispatcher::getInstance()->getAttachedDelegate(), box->id_field());

    // One's own login id: text 17 and nothing sent.
    box->id_field()->setString("me_login");
    box->ConfirmButtonClick(nullptr);
    EXPECT_EQ(popupText(layer), text(17));
    EXPECT_EQ(engine::IMEDispatcher::getInstance()->getAttachedDelegate(), nullptr);
    step(5);
    EXPECT_EQ(requestsOf(pt::REQUEST_ADD_FRIEND_BY_UID), 0u);
    closePopups(layer);

    // The text becomes a uid as atoi64() reads it: leading space is skipped, reading stops at the
    // first non-digit, no digits give 0, and too many end at the largest 64-bit value. Even 0 and
    // -7 are sent. The success flag is what the fake server is told to answer, not a judgement by
    // the client.
    struct Case {
        const char* typed;
        long long target;
        bool success;
    } cases[] = {{"12345", 12345, true},
                 {" 2001x", 2001, true},
                 {"abc", 0, false},
                 {"-7", -7, false},
                 {"99999999999999999999", 9223372036854775807LL, false}};
    size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Put back for each case, so a 0 found afterwards can only come from this case's reply. A
        // refused friend must leave the time alone.
        engine::UserDefault::getInstance()->setInteger64ForKey("rank_sync", kStartTime);
        bp::PmResponseAddFriendByUID reply;
        reply.set_is_success(c.success);
        server.Once(pt::REQUEST_ADD_FRIEND_BY_UID, ServerReply::Message(reply));
        box->id_field()->setString(c.typed);
        box->ConfirmButtonClick(nullptr);
        EXPECT_EQ(box->id_field()->getString(), "");
        EXPECT_NE(node()->overlay(), nullptr);  // not silent
        ASSERT_TRUE(awaitReplies(pt::REQUEST_ADD_FRIEND_BY_UID, ++sent));
        // The popup is waited for on its own, as the reply's arrival alone does not prove that it
        // is already on screen.
        ASSERT_TRUE(stepUntil([&] { return !findAll<PopupTextOk>(layer).empty(); }, 200));
        EXPECT_EQ(popupText(layer), text(c.success ? 16 : 17));
        EXPECT_EQ(engine::UserDefault::getInstance()->getInteger64ForKey("rank_sync"),
                  c.success ? 0 : kStartTime);
        closePopups(layer);
        bp::PmRequestAddFriendByUID request;
        // Reading the last request works because adding by uid sends nothing after it. Adding by
        // account id is followed by a ranking request, so its test searches by command instead.
        const gameserver::RecordedRequest last = server.requests().back();
        ASSERT_TRUE(request.ParseFromArray(last.body.data(), static_cast<int>(last.body.size())));
        EXPECT_EQ(request.target_uid(), c.target);
        EXPECT_EQ(request.uid(), kMe);
    }

    // Back on the invitation tab the keyboard closes.
    layer->OpenInviteFriend(nullptr);
    EXPECT_TRUE(layer->list_layer()->isVisible());
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(layer->tab_mark()->getPosition(), engine::Point(0, 960));
}

TEST_F(FindFriendTest, AnAddedFriendAfterTheScreenWasLeftShowsNothingButMarksTheRankings) {
    FindFriendLayer* layer = open("");
    ASSERT_NE(layer, nullptr);
    FindIdPopup* box = layer->id_popup();
    // The reply handler is called directly on the box after its screen is gone. The extra
    // reference keeps the box alive until the release at the end.
    box->retain();
    layer->BackButtonCallback(nullptr);
    ASSERT_TRUE(stepUntilScene(SCENE_RANKING));
    bp::PmResponseAddFriendByUID uidReply;
    uidReply.set_is_success(true);
    box->OnAddFriendByUIDResponse(uidReply);
    // The default of -1 tells a stored 0 from a key that is missing.
    EXPECT_EQ(engine::UserDefault::getInstance()->getInteger64ForKey("rank_sync", -1), 0);
    EXPECT_TRUE(findAll<PopUp>(director()->getRunningScene()).empty());
    EXPECT_TRUE(findAll<PopUp>(box).empty());
    box->release();
}

TEST_F(FindFriendTest, AddingByAccountIdRefreshesTheRankingsAtOnce) {
    FindFriendLayer* layer = open("");
    ASSERT_NE(layer, nullptr);
    FindIdPopup* box = layer->id_popup();
    bp::PmResponseAddFriendByID reply;
    reply.set_is_success(true);
    server.Once(pt::REQUEST_ADD_FRIEND_BY_ID, ServerReply::Message(reply));
    box->id_field()->setString("friend_Ari");
    box->AddFriendByID();
    ASSERT_TRUE(awaitReplies(pt::REQUEST_ADD_FRIEND_BY_ID, 1));
    // Here the rankings are asked for straight away, whereas adding by uid only sets "rank_sync"
    // to 0.
    ASSERT_TRUE(awaitReplies(pt::REQUEST_RANKING, 1));
    EXPECT_EQ(popupText(layer), text(16));
    bp::PmRequestAddFriendByID request;
    for (const gameserver::RecordedRequest& r : server.requests())
        if (r.header.command == pt::REQUEST_ADD_FRIEND_BY_ID) {
            ASSERT_TRUE(request.ParseFromArray(r.body.data(), static_cast<int>(r.body.size())));
        }
    EXPECT_EQ(request.target_id(), "friend_Ari");
}

TEST_F(FindFriendTest, TheSearchAreaOpensTheKeyboardAndTheRecommendTabOnlyExplains) {
    FindFriendLayer* layer = open(Contacts(2));
    ASSERT_NE(layer, nullptr);
    engine::IMEDispatcher* ime = engine::IMEDispatcher::getInstance();
    tapAndStep(engine::Point(120, 790));
    EXPECT_EQ(ime->getAttachedDelegate(), layer->search_field());
    // The keyboard is closed before the second tap, so finding no delegate afterwards shows that a
    // tap outside the search area does not open it.
    layer->search_field()->detachWithIME();
    tapAndStep(engine::Point(320, 480));
    EXPECT_EQ(ime->getAttachedDelegate(), nullptr);

    layer->OpenRecommend(nullptr);
    EXPECT_EQ(popupText(layer), text(32));
    // The mark stays at the invitation tab's place and the list stays visible: this tab answers
    // with a popup and switches nothing.
    EXPECT_EQ(layer->tab_mark()->getPosition(), engine::Point(0, 960));
    EXPECT_TRUE(layer->list_layer()->isVisible());
}

TEST_F(FindFriendTest, WithoutHeartsBeforeTheTourTheScreenGoesOnWithItsSixthStep) {
    // The overlay needs both conditions, no hearts and a tour not yet shown; the other two cases
    // each break one of them.
    struct Case {
        int hearts;
        bool shown;  // the tour already shown
        bool overlay;
    } cases[] = {{0, false, true}, {1, false, false}, {0, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hearts);
        SCOPED_TRACE(c.shown);
        // PrepareLobbyModel() has already marked the tour as shown. The flag is overwritten in the
        // store and the tutorial state loaded again, before open(), so that the screen sees this
        // case's value.
        engine::UserDefault::getInstance()->setBoolForKey("tuto_energy_run_out", c.shown);
        Tutorial::instance()->loadTutorialState();
        FindFriendLayer* layer = open("", {}, c.hearts);
        ASSERT_NE(layer, nullptr);
        std::vector<TutorialLayer*> overlays = findAll<TutorialLayer>(director()->getRunningScene());
        ASSERT_EQ(overlays.size(), c.overlay ? 1u : 0u);
        if (c.overlay) {
            EXPECT_EQ(overlays[0]->getParent(), layer);
            EXPECT_EQ(overlays[0]->current_step(), "HeartRunOutStep6");
        }
    }
}

TEST_F(FindFriendTest, TheScreensPopupTextsFitTheirBoxes) {
    // These are the texts the tests above meet: 29 asks before an invitation, 90 and 99 answer it,
    // 16 and 17 answer an added friend, and 32 explains the recommend tab. Only 29 is a Yes/No
    // question.
    ExpectPopupTextsFit(director()->getRunningScene(),
                        {{29, true}, {32, false}, {90, false}, {99, false}, {16, false}, {17, false}});
}

TEST(FindIdPopupTest, TypedTextIsReadAsAtollReadsIt) {
    // "-3z9" stops at the z and gives -3, and a text that starts with a letter gives 0. The
    // smallest value is written as a subtraction because its digits without the sign do not fit in
    // a long long.
    struct Case {
        const char* text;
        long long value;
    } cases[] = {{"12345", 12345}, {"  +42", 42}, {"-3z9", -3},
                 {"x1", 0},        {"", 0},       {"-99999999999999999999", -9223372036854775807LL - 1}};
    for (const Case& c : cases) EXPECT_EQ(FindIdPopup::atoi64(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace zolt::test
