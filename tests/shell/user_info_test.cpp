#include "shell/UserInfo.h"

#include "support/game/GameHarness.h"

namespace zolt::test {
namespace {

class UserInfoTest : public GameHarness {};

TEST_F(UserInfoTest, UidIsZeroUntilSet) {
    EXPECT_EQ(UserInfo::instance()->uid(), 0);
    UserInfo::instance()->SetUid(42);
    EXPECT_EQ(UserInfo::instance()->uid(), 42);
}

}  // namespace
}  // namespace zolt::test
