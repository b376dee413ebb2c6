// Last week's results on the dev game server: a flagged player's connect says to show them, the
// screen lists the seeded friends' scores, and its answer clears the flag.

#include "LobbyEndToEnd.h"
#include "lobby/LastWeekLayer.h"
#include "lobby/LastWeekScene.h"

namespace zolt::test {
namespace {

class LastWeekDevServerTest : public LobbyEndToEndBase {};

TEST_F(LastWeekDevServerTest, AFlaggedPlayerSeesLastWeekOnceWithTheFriendsScores) {
    int64_t me = 0;
    size_t friends = 0;
    dev().WithState([&](devserver::DevState& s) {
        devserver::Player p;
        ASSERT_TRUE(s.FindPlayerById(kUser, &p));
        me = p.uid;
        friends = s.Friends(me).size();
        ASSERT_TRUE(s.SetLastWeekDue(me, true));
    });
    ASSERT_TRUE(login());
    EXPECT_TRUE(UserInfo::instance()->need_last_week());
    SceneManager::instance()->ChangeScene(SCENE_LAST_WEEK);
    LastWeekLayer* layer = nullptr;
    ASSERT_TRUE(stepUntil([&] {
        auto* scene = dynamic_cast<LastWeekScene*>(director()->getRunningScene());
        layer = scene ? scene->layer() : nullptr;
        return layer != nullptr;
    }));
    EXPECT_GE(layer->own_rank(), 1);
    EXPECT_GE(layer->row_uids().size(), 1u);  // the player's own row at least
    EXPECT_LE(layer->row_uids().size(), friends + 1);
    bool due = true;
    dev().WithState([&](devserver::DevState& s) { due = s.LastWeekDue(me); });
    EXPECT_FALSE(due);
    UserInfo::instance()->set_need_last_week(false);  // the model keeps the flag of a login
    ASSERT_TRUE(login());
    EXPECT_FALSE(UserInfo::instance()->need_last_week());
}

}  // namespace
}  // namespace zolt::test
