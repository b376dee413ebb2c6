/*
 * Checks the random source behind the game's draws: its number sequence, the bounds of each
 * drawing function and the script that can replace draws. The generator and the script belong to
 * one shared RandomWrapper, which the free functions draw from too, so seeding it repeats their
 * results. Seeding also discards what is left of a script.
 */
#include <set>

#include "shell/RandomWrapper.h"
#include "support/game/GameHarness.h"

namespace zolt::test {
namespace {

class RandomWrapperTest : public GameHarness {};

TEST_F(RandomWrapperTest, GeneratorIsMinimalStandard) {
    RandomWrapper::instance()->Seed(1);
    auto& g = RandomWrapper::instance()->generator();
    // Each number is the one before times 16807, modulo 2^31 - 1. From seed 1 that gives 16807,
    // then 16807 * 16807 = 282475249.
    EXPECT_EQ(g(), 16807u);
    EXPECT_EQ(g(), 282475249u);
}

TEST_F(RandomWrapperTest, SameSeedRepeatsTheDraws) {
    std::vector<unsigned> first, second;
    RandomWrapper::instance()->Seed(7);
    for (int i = 0; i < 20; ++i) first.push_back(Rand(1000));
    RandomWrapper::instance()->Seed(7);
    for (int i = 0; i < 20; ++i) second.push_back(Rand(1000));
    EXPECT_EQ(first, second);
}

TEST_F(RandomWrapperTest, RangesOfTheFreeFunctionsAndTheWrapper) {
    std::set<unsigned> half, pair, hundred;
    std::set<int> inclusive;
    // The free functions leave out the upper end, so Rand(3, 4) can only be 3 and Rand(5, 8) gives
    // 5 to 7. The wrapper's own Rand includes it, so the same arguments give 3 or 4.
    for (int i = 0; i < 400; ++i) {
        EXPECT_EQ(Rand(1), 0u);
        EXPECT_EQ(Rand(3, 4), 3u);
        half.insert(Rand(2));
        pair.insert(Rand(5, 8));
        hundred.insert(Rand100());
        inclusive.insert(RandomWrapper::instance()->Rand(3, 4));
    }
    EXPECT_EQ(half, (std::set<unsigned>{0, 1}));
    EXPECT_EQ(pair, (std::set<unsigned>{5, 6, 7}));
    EXPECT_EQ(*hundred.begin(), 0u);
    EXPECT_EQ(*hundred.rbegin(), 99u);
    EXPECT_EQ(inclusive, (std::set<int>{3, 4}));
}

TEST_F(RandomWrapperTest, ScriptedValuesComeFirstAndAreCheckedAgainstTheRange) {
    RandomWrapper* random = RandomWrapper::instance();
    // Each draw takes the next value, whichever function asks: three draws use up 2, 0 and 99 and
    // leave the 5.
    random->Script({2, 0, 99, 5});
    EXPECT_EQ(Rand(3), 2u);
    EXPECT_EQ(Rand(3, 4), 3u);  // 0 is outside 3..3: replaced by the lower end and reported
    EXPECT_EQ(Rand100(), 99u);
    EXPECT_EQ(random->ScriptedLeft(), 1u);
    random->Seed(1);
    EXPECT_EQ(random->ScriptedLeft(), 0u) << "a new seed drops the script";
    // The report outlives the new seed, and taking it empties it, so the second call returns
    // nothing.
    std::vector<std::string> errors = random->TakeScriptErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "scripted 0 outside 3..3");
    EXPECT_TRUE(random->TakeScriptErrors().empty());
}

}  // namespace
}  // namespace zolt::test
