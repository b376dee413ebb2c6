#include "support/game/GameHarness.h"

#include <filesystem>

#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "foundation/TimeUtil.h"
#include "shell/Logger.h"
#include "shell/Migration.h"
#include "shell/Platform.h"
#include "shell/RandomWrapper.h"
#include "shell/UserInfo.h"

#ifndef ZOLT_RESOURCE_TREE
#define ZOLT_RESOURCE_TREE ""
#endif

namespace zolt::test {

namespace {

std::time_t wallClock() {
    return static_cast<std::time_t>(engine::Clock::get()->wallTime());
}

void localTime(std::time_t t, std::tm& out) {
    gmtime_r(&t, &out);
}

}  // namespace

std::string GameHarness::generatedResourceDir() {
    return ZOLT_RESOURCE_TREE;
}

bool GameHarness::hasGeneratedResources() {
    std::error_code ec;
    std::string dir = generatedResourceDir();
    return !dir.empty() && std::filesystem::is_directory(dir, ec);
}

void GameHarness::SetUp() {
    EngineHarness::SetUp();
    setWallTime(kStartTime);
    scl::SetWallClock(&wallClock);
    scl::SetLocalTimeConverter(&localTime);
    RandomWrapper::instance()->Seed(1);
    Logger::Reset();
    Platform::Reset();
    platform_.reset();
    Platform::SetBackend(&platform_);
}

void GameHarness::TearDown() {
    Logger::Reset();
    Platform::Reset();
    Platform::SetBackend(nullptr);
    for (const std::string& error : RandomWrapper::instance()->TakeScriptErrors()) ADD_FAILURE() << error;
    RandomWrapper::instance()->Seed(1);
    // Its continuation may hold screens; they go before the engine is reset.
    Migration::instance()->SetFinishedCallback(nullptr);
    EngineHarness::TearDown();
    scl::SetWallClock(nullptr);
    scl::SetLocalTimeConverter(nullptr);
}

void GameHarness::setPlayerUid(int64_t uid) {
    if (uid == 0) {
        UserInfo::instance()->set_user_info(nullptr);
        return;
    }
    auto* info = new bi::UserInfo();
    info->set_uid(uid);
    UserInfo::instance()->set_user_info(info);
}

bool GameHarness::useGeneratedResources() {
    if (!hasGeneratedResources()) return false;
    engine::FileUtils::getInstance()->setResourceRoot(generatedResourceDir());
    return true;
}

}  // namespace zolt::test
