// The gasha draw against the fake game server, polled from the test's thread so that its answer
// comes at the game time a test wants.

#include <cstdlib>
#include <set>

#include "GameReadyNetHarness.h"
#include "engine/actions/Animate.h"
#include "engine/base/Director.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "lobby/GameReadyLayer.h"
#include "lobby/GashaResultPopup.h"
#include "lobby/GashaSelectBox.h"
#include "lobby/HeaderMenuLayer.h"
#include "protocol_zolt/packet.pb.h"
#include "shell/GameItemRes.h"
#include "shell/SceneManager.h"
#include "support/game/NetHarness.h"
#include "widgets/NumberNode.h"
#include "widgets/PopupTextYesNo.h"

namespace zolt::test {
namespace {

using gameserver::ServerReply;

bp::PmResponseGashaSelect GashaReply(int item, int cash) {
    bp::PmResponseGashaSelect r;
    r.mutable_gasha_result()->set_game_item_type(static_cast<bi::GameItemType>(item));
    if (cash >= 0) r.mutable_gasha_result()->set_cash(cash);
    return r;
}

class GashaTest : public GameReadyNetHarness {
protected:
    void SetUp() override {
        GameReadyNetHarness::SetUp();
        if (IsSkipped()) return;
        SetPlayer(kMe, 10, 100, 5, 0);
        SetFriendsRanking({{2001, 10}, {kMe, 5}}, 5);
        server.StopBackground();
    }
    // Game time since the draw began.
    float elapsed() const { return elapsed_; }
    void stepTo(float seconds) {
        while (elapsed_ + kFrame / 2 < seconds) {
            step();
            elapsed_ += kFrame;
        }
    }
    // Serves the request now and waits (without game time passing) for the reply's handling.
    bool answer(GashaSelectBox* box) {
        for (int i = 0; i < 5000; ++i) {
            server.Poll(1);
            step(1, 0);
            if (box->answered()) return true;
        }
        return false;
    }
    GashaSelectBox* draw(GameReadyLayer* layer) {
        layer->OpenGashaBox();
        elapsed_ = 0;
        return layer->gasha_box();
    }

    float elapsed_ = 0;
};

TEST_F(GashaTest, TheResultShowsAt3Point2SecondsOrAtTheFirstCheckAfterALateReply) {
    struct Case {
        float reply_at;
        float shown_at;
    } cases[] = {{1.0f, 3.2f}, {5.0f, 5.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply_at);
        engine::UserDefault::getInstance()->setIntegerForKey("selected_gasha", 0);
        SetPlayer(kMe, 10, 100, 5, 0);
        server.Once(pt::REQUEST_GASHA_SELECT, ServerReply::Message(GashaReply(7, 9)));
        GameReadyLayer* layer = open();
        ASSERT_NE(layer, nullptr);
        GashaSelectBox* box = draw(layer);
        EXPECT_TRUE(layer->gasha_busy());
        EXPECT_TRUE(box->isInactived());
        stepTo(c.reply_at);
        ASSERT_TRUE(answer(box));
        // The reply is in the model at once.
        EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("selected_gasha"), 7);
        EXPECT_EQ(UserInfo::instance()->user_info()->cash(), 9);
        stepTo(c.shown_at - 0.03f);
        EXPECT_EQ(box->result_sprite(), nullptr);
        layer->GameStartButtonCallback(nullptr);  // ignored while the draw runs
        EXPECT_FALSE(layer->start_locked());
        stepTo(c.shown_at + 0.02f);
        ASSERT_NE(box->result_sprite(), nullptr);
        EXPECT_FALSE(layer->gasha_busy());
        EXPECT_EQ(GameReadyLayer::gasha_item(), 7);
        EXPECT_EQ(findAll<GashaResultPopup>(layer).size(), 1u);
        EXPECT_FALSE(box->holds_own_reference());
        EXPECT_FALSE(box->holds_end_callback());
        stepTo(c.shown_at + 0.4f);
        EXPECT_EQ(layer->header_menu()->gold_number()->currentNumber(), 9u);
    }
    bp::PmRequestGashaSelect sent;
    ASSERT_TRUE(server.requests().back().ParseBody(sent));
    EXPECT_EQ(sent.uid(), kMe);
    EXPECT_EQ(sent.game_id(), bi::kLomariZolt);
}

TEST_F(GashaTest, OddRepliesStoreWhatCameAndShowNoItem) {
    struct Case {
        const char* name;
        int item;
        int cash;  // -1: none
        int gold_after;
    } cases[] = {{"item 0", 0, 5, 5}, {"item 9", 9, 4, 4}, {"no gold field", 3, -1, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::UserDefault::getInstance()->setIntegerForKey("selected_gasha", 0);
        SetPlayer(kMe, 10, 100, 5, 0);
        server.Once(pt::REQUEST_GASHA_SELECT, ServerReply::Message(GashaReply(c.item, c.cash)));
        GameReadyLayer* layer = open();
        ASSERT_NE(layer, nullptr);
        GashaSelectBox* box = draw(layer);
        ASSERT_TRUE(answer(box));
        stepTo(3.3f);
        EXPECT_TRUE(box->finished());
        EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("selected_gasha"), c.item);
        EXPECT_EQ(UserInfo::instance()->user_info()->cash(), c.gold_after);
        const bool shown = c.item >= 1 && c.item <= 8;
        EXPECT_EQ(box->result_sprite() != nullptr, shown);
        EXPECT_EQ(findAll<GashaResultPopup>(layer).size(), shown ? 1u : 0u);
        EXPECT_EQ(GameReadyLayer::gasha_item(), shown ? c.item : 0);
        EXPECT_FALSE(layer->gasha_busy());
        EXPECT_TRUE(box->isInactived());
    }
}

TEST_F(GashaTest, LeavingBeforeTheReplyLetsGoOfTheBoxWhichALateReplyStillFills) {
    GameReadyLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    GashaSelectBox* box = draw(layer);
    box->retain();
    // The server is not polled: no answer yet.
    stepTo(4.0f);
    EXPECT_TRUE(box->holds_own_reference());
    input().keyBack();
    step(2);
    ASSERT_EQ(runningTag(), SCENE_RANKING);
    EXPECT_FALSE(box->holds_own_reference());
    EXPECT_FALSE(box->holds_end_callback());
    EXPECT_EQ(box->numberOfRunningActions(), 0u);
    EXPECT_EQ(box->getReferenceCount(), 2u);  // this test and the reply's closure

    server.On(pt::REQUEST_GASHA_SELECT, ServerReply::Message(GashaReply(4, 6)));
    ASSERT_TRUE(answer(box));
    step();
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("selected_gasha"), 4);
    EXPECT_EQ(UserInfo::instance()->user_info()->cash(), 6);
    EXPECT_EQ(box->getReferenceCount(), 1u);  // the closure has gone
    EXPECT_FALSE(box->finished());
    box->release();
}

TEST_F(GashaTest, AReplyThatDoesNotParseLeavesTheBoxWaitingUntilItLeaves) {
    server.On(pt::REQUEST_GASHA_SELECT, ServerReply::Body(pt::RESPONSE_GASHA_SELECT, {0x1a, 0x02, 0x08}));
    GameReadyLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    GashaSelectBox* box = draw(layer);
    box->retain();
    for (int i = 0; i < 200; ++i) {
        server.Poll(1);
        step(1, 0);
    }
    stepTo(6.0f);
    EXPECT_FALSE(box->answered());
    EXPECT_FALSE(box->finished());
    EXPECT_GT(box->numberOfRunningActions(), 0u);  // still checking
    EXPECT_TRUE(layer->gasha_busy());
    SceneManager::instance()->ChangeScene(SCENE_RANKING);
    step(2);
    EXPECT_FALSE(box->holds_own_reference());
    EXPECT_FALSE(box->holds_end_callback());
    EXPECT_EQ(box->getReferenceCount(), 1u);
    box->release();
}

TEST_F(GashaTest, ADrawNeedsGoldAndRunsOncePerScreen) {
    SetPlayer(kMe, 0, 100, 5, 0);
    GameReadyLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    layer->OpenGashaBox();
    EXPECT_FALSE(layer->gasha_busy());
    EXPECT_EQ(findByText(layer, TextManager::instance()->GetText(14)).size(), 1u);
    // Declining leaves start working.
    findAll<PopupTextYesNo>(layer)[0]->NoButtonClick(nullptr);
    EXPECT_FALSE(layer->gasha_box()->isInactived());

    UserInfo::instance()->user_info()->set_cash(3);
    server.On(pt::REQUEST_GASHA_SELECT, ServerReply::Message(GashaReply(2, 2)));
    GashaSelectBox* box = draw(layer);
    ASSERT_TRUE(box->isInactived());
    // Another tap on the bag or the rows asks nothing and starts nothing.
    const size_t questions = findAll<PopupTextYesNo>(layer).size();
    layer->OpenGashaBoxConfirm(nullptr);
    layer->OpenListGashaConfirm(nullptr);
    box->StartGasha(nullptr);
    EXPECT_EQ(findAll<PopupTextYesNo>(layer).size(), questions);
    ASSERT_TRUE(answer(box));
    stepTo(3.3f);
    layer->OpenGashaBoxConfirm(nullptr);
    EXPECT_EQ(findAll<PopupTextYesNo>(layer).size(), questions);
    EXPECT_EQ(server.request_count(), 1u);
}

TEST_F(GashaTest, EachReelShufflesTheEightGreyIconsAndItsCoverFollowsItsSequence) {
    GameReadyLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    GashaSelectBox* box = layer->gasha_box();
    std::set<engine::SpriteFrame*> grey;
    for (int item = 1; item <= 8; ++item)
        grey.insert(engine::SpriteFrameCache::getInstance()->spriteFrameByName(
            GetGameItemResNameForGasha(static_cast<bi::GameItemType>(item), true)));
    ASSERT_EQ(grey.size(), 8u);
    ASSERT_EQ(grey.count(nullptr), 0u);

    srand48(7);
    std::vector<std::vector<engine::SpriteFrame*>> orders;
    for (int reel = 0; reel < GashaSelectBox::kReelCount; ++reel) {
        auto* shuffle = static_cast<engine::Animate*>(box->GenerateAnimation());
        ASSERT_NE(shuffle, nullptr);
        const std::vector<engine::SpriteFrame*>& frames = shuffle->getAnimation()->getFrames();
        ASSERT_EQ(frames.size(), 9u);
        EXPECT_EQ(frames[8], nullptr);
        std::vector<engine::SpriteFrame*> order(frames.begin(), frames.begin() + 8);
        EXPECT_EQ(std::set<engine::SpriteFrame*>(order.begin(), order.end()), grey);
        EXPECT_FLOAT_EQ(shuffle->getDuration(), 9 * 0.047f * 10);
        orders.push_back(order);
    }
    EXPECT_NE(orders[0], orders[1]);
    srand48(7);
    auto* again = static_cast<engine::Animate*>(box->GenerateAnimation());
    EXPECT_EQ(std::vector<engine::SpriteFrame*>(again->getAnimation()->getFrames().begin(),
                                                again->getAnimation()->getFrames().begin() + 8),
              orders[0]);

    // Covers hide at the end of their sequences; reels fade out, the middle one turns white.
    // The server is not polled until the end: no answer meanwhile.
    server.On(pt::REQUEST_GASHA_SELECT, ServerReply::Message(GashaReply(1, 1)));
    draw(layer);
    const float hidden_at[] = {0.95f, 0.77f, 0.89f, 0.95f, 0.73f};
    const float faded_at[] = {1.05f, 1.15f, -1, 0.95f, 1.15f};
    stepTo(0.15f);
    // Reel 0: faded to 0 in 0.05 s, then 17 -> 221 over 0.2 s: half way at 0.15 s.
    EXPECT_NEAR(box->cover(0)->getOpacity(), 119, 8);
    stepTo(0.7f);
    for (int k = 0; k < GashaSelectBox::kReelCount; ++k) EXPECT_TRUE(box->cover(k)->isVisible()) << k;
    stepTo(0.97f);
    for (int k = 0; k < GashaSelectBox::kReelCount; ++k)
        EXPECT_EQ(box->cover(k)->isVisible(), hidden_at[k] > 0.97f) << k;
    stepTo(1.2f);
    for (int k = 0; k < GashaSelectBox::kReelCount; ++k) {
        if (faded_at[k] > 0) {
            EXPECT_EQ(box->reel(k)->getOpacity(), 0) << k;
        }
    }
    EXPECT_EQ(box->reel(2)->getOpacity(), 255);
    stepTo(3.2f);
    std::vector<engine::Sprite*> flash;
    for (engine::Node* child : box->reel(2)->getChildren())
        if (child != box->cover(2)) flash.push_back(static_cast<engine::Sprite*>(child));
    ASSERT_EQ(flash.size(), 1u);
    EXPECT_GT(flash[0]->getOpacity(), 240);
    EXPECT_TRUE(answer(box));
}

}  // namespace
}  // namespace zolt::test
