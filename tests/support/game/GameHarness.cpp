#include "support/game/GameHarness.h"

#include "shell/UserInfo.h"

namespace zolt::test {

void GameHarness::SetUp() {
    EngineHarness::SetUp();
    UserInfo::instance()->SetUid(0);
}

void GameHarness::TearDown() {
    UserInfo::instance()->SetUid(0);
    EngineHarness::TearDown();
}

}  // namespace zolt::test
