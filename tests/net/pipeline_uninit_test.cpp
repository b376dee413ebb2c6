// A request sent before the network front has an address queues nothing and ends in the
// network-error scene, like a failed request.

#include "net/SendZoltPacket.h"
#include "protocol_zolt/packet.pb.h"
#include "shell/SceneManager.h"
#include "support/game/GameHarness.h"
#include "support/game/PlainScenes.h"
#include "support/game/SceneLookup.h"

namespace zolt::test {
namespace {

class UninitialisedPipelineTest : public GameHarness {};

TEST_F(UninitialisedPipelineTest, SendWithoutClientEndsInTheErrorScene) {
    ASSERT_EQ(CSingleton<MobileNetwork>::Get()->GetMobileClient(), nullptr);
    SceneManager::SetCreateFunction(SCENE_RANKING, &PlainRankingScene);
    SceneManager::instance()->ChangeScene(SCENE_RANKING);
    step();
    bp::PmRequestRanking r;
    r.set_game_id(bi::kLomariZolt);
    r.set_uid(1);
    r.set_ranking_version(-1);
    bool called = false;
    SendZoltPacket<bp::PmResponseRanking>(
        r, [&](bp::PmResponseRanking&) { called = true; }, true);
    EXPECT_EQ(CSingleton<MobileSender>::Get()->PopRequest(), nullptr);
    step(2);
    ASSERT_NE(director()->getRunningScene(), nullptr);
    EXPECT_EQ(runningSceneType(), SCENE_NETWORK_ERROR);
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace zolt::test
