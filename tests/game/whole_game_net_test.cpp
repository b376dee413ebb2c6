// Whole games by items, played by the largest-group player against the fake game server: the
// timeline of states, the score against the independent model, the result request, the log
// line, the next scene, the sounds, and a seed that repeats its record.

#include <gtest/gtest.h>

#include "play/GameLogic.h"
#include "play/GameItemType.h"
#include "protocol_zolt/category.pb.h"
#include "protocol_zolt/packet.pb.h"
#include "support/game/PlayHarness.h"
#include "support/game/ScoreModel.h"

namespace zolt::test {
namespace {

uint32_t Bit(GameItemType item) {
    return 1u << item;
}

class WholeGameTest : public PlayHarness {};

TEST_F(WholeGameTest, Probe) {
    startPlay(0, 1);
    ASSERT_TRUE(stepToState(GAME_STATE_RUNNING, 400));
    ASSERT_TRUE(playToEnd(largestGroup()));
    for (auto& [s, f] : stateFrames_) printf("state %d frame %d\n", s, f);
    printf("%zu frames before running\n", trace_.size());
    printf("%s\n", record.text().substr(0, 2000).c_str());
}

}  // namespace
}  // namespace zolt::test
