// The gift box against the fake game server: rows only for known senders, the list reply taken
// over, and a taken heart removing the right message even when earlier messages have no row.

#include "LobbyHarness.h"
#include "lobby/GiftBoxLayer.h"
#include "protocol_zolt/packet.pb.h"
#include "shell/UserInfo.h"
#include "support/game/NetHarness.h"
#include "widgets/CommonButton.h"
#include "widgets/ListView.h"
#include "widgets/ListViewItem.h"

namespace zolt::test {
namespace {

using gameserver::ServerReply;

constexpr int64_t kMe = 1000;

bp::PmResponseEnergyMessageList ListReply(const std::vector<int64_t>& senders, int version) {
    bp::PmResponseEnergyMessageList r;
    r.set_version(version);
    for (int64_t uid : senders) {
        bi::HeartMessage* m = r.mutable_heart_message_list()->add_heart_message_list();
        m->set_uid(uid);
        m->set_type(100);
    }
    return r;
}

bp::PmResponseMessageUse UseReply(int result) {
    bp::PmResponseMessageUse r;
    r.set_result(result);
    return r;
}

class GiftBoxTest : public NetHarness {
protected:
    void SetUp() override {
        NetHarness::SetUp();
        if (!useGeneratedResources()) GTEST_SKIP() << "no generated resource tree";
        PrepareLobbyModel();
        SetPlayer(kMe, 0, 0, 2, 0);
        SetFriendsRanking({{2001, 1, "Ann"}, {2002, 1, "Bo"}, {kMe, 1, "Me"}}, 3);
    }
    void TearDown() override {
        ClearPlayerModel();
        NetHarness::TearDown();
    }
    GiftBoxLayer* open(const std::vector<int64_t>& senders) {
        server.Once(pt::REQUEST_ENERGY_MESSAGE_LIST, ServerReply::Message(ListReply(senders, 7)));
        GiftBoxLayer* box = GiftBoxLayer::create();
        if (!box) return nullptr;
        director()->getRunningScene()->addChild(box);
        box->OpenPopup();
        if (!stepUntil([&] { return UserInfo::instance()->GetHeartMessageListVersion() == 7; }))
            return nullptr;
        return box;
    }
    // Taps the take button of the row at list position `p` and waits for the reply.
    void take(GiftBoxLayer* box, size_t p, int result) {
        server.Once(pt::REQUEST_MESSAGE_USE, ServerReply::Message(UseReply(result)));
        const size_t before = server.requests().size();
        const size_t rows = box->list_view()->get_item_vector().size();
        ListViewItem* row = box->list_view()->get_item_vector()[p];
        std::vector<CommonButton*> buttons = findAll<CommonButton>(row);
        ASSERT_EQ(buttons.size(), 1u);
        box->GetButtonCallBack(buttons.front());
        ASSERT_TRUE(stepUntil([&] { return server.requests().size() > before; }));
        if (result == 1)
            ASSERT_TRUE(stepUntil([&] { return box->list_view()->get_item_vector().size() < rows; }));
        else
            for (int i = 0; i < 60; ++i) step();
    }
};

TEST_F(GiftBoxTest, TakingAHeartUsesTheModelPositionOfItsMessage) {
    // 9999 is nobody the player knows: its message gets no row but keeps its place in the list.
    GiftBoxLayer* box = open({9999, 2001, 2002});
    ASSERT_NE(box, nullptr);
    bp::PmRequestEnergyMessageList asked;
    ASSERT_TRUE(server.requests().front().ParseBody(asked));
    EXPECT_EQ(asked.version(), -1);
    ASSERT_EQ(box->list_view()->get_item_vector().size(), 2u);

    UserInfo* model = UserInfo::instance();
    model->update_heart_state();  // the hearts refilled over time are not the box's
    const int hearts = model->game_info()->heart();
    take(box, 0, 1);  // Ann's heart, the model's second message
    bp::PmRequestMessageUse used;
    ASSERT_TRUE(server.requests().back().ParseBody(used));
    EXPECT_EQ(used.key(), 1);
    EXPECT_EQ(model->game_info()->heart(), hearts + 1);
    ASSERT_EQ(model->get_heart_message_size(), 2);
    EXPECT_EQ(model->get_heart_message(0)->uid, 9999);
    EXPECT_EQ(model->get_heart_message(1)->uid, 2002);
    ASSERT_EQ(box->list_view()->get_item_vector().size(), 1u);

    take(box, 0, 0);  // refused: nothing changes
    EXPECT_EQ(model->game_info()->heart(), hearts + 1);
    EXPECT_EQ(model->get_heart_message_size(), 2);

    take(box, 0, 1);  // Bo's heart, now the model's second message
    ASSERT_TRUE(server.requests().back().ParseBody(used));
    EXPECT_EQ(used.key(), 1);
    EXPECT_EQ(model->game_info()->heart(), hearts + 2);
    ASSERT_EQ(model->get_heart_message_size(), 1);
    EXPECT_EQ(model->get_heart_message(0)->uid, 9999);
    EXPECT_TRUE(box->list_view()->get_item_vector().empty());
    box->PopupClose(nullptr);
}

}  // namespace
}  // namespace zolt::test
