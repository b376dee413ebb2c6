#include "support/game/GameHarness.h"

#include "shell/Platform.h"
#include "shell/UserInfo.h"

namespace zolt::test {

void GameHarness::SetUp() {
    EngineHarness::SetUp();
    UserInfo::instance()->SetUid(0);
    Platform::Reset();
    platform_.reset();
    Platform::SetBackend(&platform_);
}

void GameHarness::TearDown() {
    Platform::Reset();
    Platform::SetBackend(nullptr);
    UserInfo::instance()->SetUid(0);
    EngineHarness::TearDown();
}

}  // namespace zolt::test
