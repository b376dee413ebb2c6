// Friends on the dev game server: a new account's address book finds the seeded players by
// their phone numbers, the find-friend screen then offers only the stranger, the invitation's
// heart is booked as the client shows it, and friends are added by uid and by account id.

#include <string>

#include "LobbyEndToEnd.h"
#include "lobby/ContactHelperNode.h"
#include "lobby/FindFriendLayer.h"
#include "lobby/FindFriendScene.h"
#include "lobby/FindIdPopup.h"
#include "widgets/CommonTextField.h"
#include "widgets/PopupTextOk.h"
#include "widgets/PopupTextYesNo.h"

namespace zolt::test {
namespace {

constexpr char kNewUser[] = "newbie";
constexpr char kNewPassword[] = "newbie-pass";

class FindFriendDevServerTest : public LobbyEndToEndBase {
protected:
    bool loginAs(const char* user, const char* password) {
        int done = 0;
        UserInfo::instance()->LoadingUserInfo(user, password, nullptr,
                                              engine::CallFunc::create([&done] { ++done; }), 0);
        return stepUntil([&] { return done > 0; }) && UserInfo::instance()->loginState();
    }
    int64_t uidOf(const std::string& userId) {
        devserver::Player p;
        dev().WithState([&](devserver::DevState& s) { s.FindPlayerById(userId, &p); });
        return p.uid;
    }
    std::set<int64_t> friendsOf(int64_t uid) {
        std::set<int64_t> out;
        dev().WithState([&](devserver::DevState& s) {
            for (int64_t f : s.Friends(uid)) out.insert(f);
        });
        return out;
    }
    // Types into the find-by-ID box and waits for the answer popup; its text.
    std::string addByUid(FindFriendLayer* layer, const std::string& typed) {
        layer->id_popup()->id_field()->setString(typed);
        layer->id_popup()->ConfirmButtonClick(nullptr);
        std::vector<PopupTextOk*> popups;
        stepUntil([&] {
            popups = findAll<PopupTextOk>(layer);
            return !popups.empty() && node()->overlay() == nullptr;
        });
        if (popups.size() != 1) return "no answer";
        const std::string shown =
            findByText(popups[0], TextManager::instance()->GetText(16)).empty() ? "17" : "16";
        popups[0]->removeFromParent();
        return shown;
    }
};

TEST_F(FindFriendDevServerTest, ANewAccountFindsSeededPlayersByNumberAndInvitesTheRest) {
    int64_t me = 0;
    dev().WithState(
        [&](devserver::DevState& s) { me = s.AddPlayer(kNewUser, kNewPassword, "Newbie", 0, kStartTime); });
    ASSERT_GE(me, 1000);
    ASSERT_TRUE(loginAs(kNewUser, kNewPassword));
    EXPECT_TRUE(friendsOf(me).empty());

    // The crawl: two seeded numbers and a stranger's.
    platform().setAnswer("contacts", "Ari::01090000011||Stranger::0100000999||B::01090000012");
    ContactHelperNode* helper = ContactHelperNode::instance();
    helper->StartCrawling();
    helper->CheckCrawlContactFinished();
    const std::set<int64_t> found{uidOf("friend_Ari"), uidOf("friend_Bora")};
    ASSERT_TRUE(stepUntil([&] { return friendsOf(me) == found; }));
    // The refreshed rankings carry the friends' numbers.
    ASSERT_TRUE(stepUntil([&] {
        const bi::RankingInfoList* list = UserInfo::instance()->ranking_info_list();
        int numbered = 0;
        if (list)
            for (const bi::RankingInfo& e : list->ranking_info_list()) numbered += e.has_number();
        return numbered == 2 && helper->getParent() == nullptr;
    }));
    EXPECT_TRUE(friendsOf(uidOf("friend_Ari")).count(me));

    SceneManager::instance()->ChangeScene(SCENE_FIND_FRIEND);
    ASSERT_TRUE(stepUntilScene(SCENE_FIND_FRIEND));
    FindFriendLayer* layer = dynamic_cast<FindFriendScene*>(director()->getRunningScene())->layer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->candidate_count(), 1);
    ASSERT_EQ(layer->page_list().size(), 1u);
    EXPECT_EQ(layer->page_list()[0]->name, "Stranger");

    // The invitation's heart, on both sides.
    const int hearts = UserInfo::instance()->game_info()->heart();
    std::vector<CommonButton*> sms;
    for (ListViewItem* row : layer->list()->get_item_vector())
        if (!findByText(row, "Stranger").empty()) sms = findAll<CommonButton>(row);
    ASSERT_EQ(sms.size(), 1u);
    layer->InviteButtonCallback(sms[0]);
    findAll<PopupTextYesNo>(layer).at(0)->YesButtonClick(nullptr);
    EXPECT_EQ(UserInfo::instance()->game_info()->heart(), hearts + 1);
    ASSERT_TRUE(stepUntil([&] { return devPlayer(me).heart == hearts + 1; }));
    for (PopUp* p : findAll<PopUp>(layer)) p->removeFromParent();

    // By uid: a seeded player once, then again (already a friend), oneself, nobody.
    layer->OpenFindIdPopup(nullptr);
    const int64_t chun = uidOf("friend_Chun");
    EXPECT_EQ(addByUid(layer, std::to_string(chun)), "16");
    EXPECT_TRUE(friendsOf(me).count(chun));
    EXPECT_EQ(engine::UserDefault::getInstance()->getInteger64ForKey("rank_sync", -1), 0);
    EXPECT_EQ(addByUid(layer, std::to_string(chun)), "17");
    EXPECT_EQ(addByUid(layer, std::to_string(me)), "17");
    EXPECT_EQ(addByUid(layer, "999999"), "17");
    // By account id, which no control of the screen sends.
    layer->id_popup()->id_field()->setString("friend_Dae");
    layer->id_popup()->AddFriendByID();
    const int64_t dae = uidOf("friend_Dae");
    ASSERT_TRUE(stepUntil([&] { return friendsOf(me).count(dae) > 0 && node()->overlay() == nullptr; }));

    // A new connect agrees with the model and carries the friends' numbers; the record holds none.
    ASSERT_TRUE(loginAs(kNewUser, kNewPassword));
    EXPECT_EQ(UserInfo::instance()->game_info()->heart(), hearts + 1);
    int numbered = 0;
    for (const bi::RankingInfo& e : UserInfo::instance()->ranking_info_list()->ranking_info_list())
        numbered += e.has_number() && e.number().rfind("0109", 0) == 0;
    EXPECT_EQ(numbered, 4);
    for (const std::string& line : devRecords()) {
        EXPECT_EQ(line.find("0109"), std::string::npos) << line;
        EXPECT_EQ(line.find("0100000999"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace zolt::test
