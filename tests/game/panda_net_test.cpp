// The panda ending on the manual clock: the panda's steps, the shake, the fall with its
// scripted times, the new board with the kept jewels back, the 50000 points and the end at
// 5.63 s.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "play/GameEffect.h"
#include "play/GameItemType.h"
#include "play/GameLayer.h"
#include "play/GameLogic.h"
#include "play/JewelNode.h"
#include "play/JewelTableLayer.h"
#include "play/PandaCoinLayer.h"
#include "protocol_zolt/category.pb.h"
#include "shell/RandomWrapper.h"
#include "support/game/GameLogicProbe.h"
#include "support/game/NodeLookup.h"
#include "support/game/PlayHarness.h"

namespace zolt::test {
namespace {

class PandaTest : public PlayHarness {};

TEST_F(PandaTest, TheEndingRunsItsStepsAndEndsWithFiftyThousandMore) {
    startPlay(1u << kGameItemPanda, 9);
    ASSERT_TRUE(stepToState(GAME_STATE_RUNNING, 400));
    JewelTableLayer* board = logic()->jewel_table_layer();
    ASSERT_NE(board, nullptr);
    // A board of normal jewels with one special kept at (2, 3).
    for (int x = 0; x < kBoardSide; ++x)
        for (int y = 0; y < kBoardSide; ++y)
            board->GetJewelNode(x, y)->set_type(static_cast<JewelType>((x + y) % 5));
    board->GetJewelNode(2, 3)->set_type(JEWEL_SPECIAL);
    GameLogicProbe::SetTime(60000);
    GameLogicProbe::SetState(GAME_STATE_LAST_ZOLT);
    GameLogicProbe::SetRawScore(0);
    takeAudioCalls();

    logic()->ZoltProcessPandaCoin();
    GameEffect::PandaCoinZoltAction(board);
    EXPECT_EQ(logic()->game_state(), GAME_STATE_PANDA_COIN);
    PandaCoinLayer* panda = nullptr;
    for (engine::Node* child : gameLayer()->getChildren())
        if (auto* p = dynamic_cast<PandaCoinLayer*>(child)) panda = p;
    ASSERT_NE(panda, nullptr);
    JewelNode* low = board->GetJewelNode(0, 0);
    JewelNode* high = board->GetJewelNode(0, 1);
    low->retain();
    high->retain();

    auto frames = [](float seconds) { return static_cast<int>(seconds * 64) + 1; };
    step(frames(1.0f));
    EXPECT_EQ(findByImage(panda, "ani/panda_jump.swf").size() + panda->getChildren().size() > 0, true);
    // The fall draws one Rand(50, 100) per jewel at 3.08 s: column 0 gets 99 then 50, so its
    // second jewel takes the first one's time plus 0.1 s.
    step(frames(3.0f) - frames(1.0f) - 1);
    std::vector<int> draws{99, 50};
    draws.resize(49, 75);
    RandomWrapper::instance()->Script(draws);
    EXPECT_TRUE(panda->getChildren().empty());  // the panda left at 3.0 s
    step(frames(3.08f) - frames(3.0f) + 1);
    EXPECT_EQ(RandomWrapper::instance()->ScriptedLeft(), 0u);
    step(frames(0.5f));
    const float d0 = 10 * 1.5f / 17 * 0.99f + 0.2f;
    const float d1 = d0 + 0.1f;
    const float fallen0 = -low->getPosition().y;
    const float fallen1 = 90 - high->getPosition().y;
    ASSERT_GT(fallen1, 0);
    EXPECT_NEAR(fallen0 / fallen1, d1 / d0, 0.01f);
    low->release();
    high->release();

    step(frames(4.03f) - frames(3.58f) + 1);
    ASSERT_NE(board->GetJewelNode(2, 3), nullptr);
    EXPECT_EQ(board->GetJewelNode(2, 3)->type(), JEWEL_SPECIAL);
    EXPECT_EQ(logic()->game_state(), GAME_STATE_PANDA_COIN);
    ASSERT_TRUE(stepToState(GAME_STATE_ENDED, 200));
    EXPECT_EQ(logic()->score(true), 50000u);
    EXPECT_EQ(logic()->score(false), 51500u);
    std::vector<std::string> sounds;
    for (const engine::AudioCall& call : audioCalls())
        if (!call.args.empty() && call.args[0].find("panda") != std::string::npos)
            sounds.push_back(call.args[0]);
    EXPECT_EQ(sounds, (std::vector<std::string>{
                          "sound_zolt/item_panda.mp3", "sound_zolt/effect_pandajump.mp3",
                          "sound_zolt/effect_pandadrop.mp3", "sound_zolt/effect_pandacoindrop.mp3"}));
    EXPECT_TRUE(awaitRequests(pt::GAME_FINISHED, 1));
    step();
}

}  // namespace
}  // namespace zolt::test
