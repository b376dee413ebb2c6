// Every screen of the scene table, opened on the generated resource tree and run for a few
// seconds, writes none of the run failure notices: no missing file, no texture rectangle outside
// its image, no assertion box.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/SceneTable.h"
#include "engine/base/FailureNotices.h"
#include "shell/SceneManager.h"
#include "support/game/NetHarness.h"

using namespace zolt::test;

namespace {

// A port on 127.0.0.1 that nothing listens on: requests fail at once, without a name lookup.
uint16_t ClosedPort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    uint16_t port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(s);
    return port;
}

// The screens' requests go to the closed port; the screens themselves are the real ones.
class ScreenResourcesTest : public PipelineHarness {
protected:
    void SetUp() override {
        PipelineHarness::SetUp();
        SceneManager::SetCreateFunction(SCENE_RANKING, nullptr);
        SceneManager::SetCreateFunction(SCENE_GAME_READY, nullptr);
    }
};

TEST_F(ScreenResourcesTest, EveryScreenRunsFromTheGeneratedTreeWithoutAFailureNotice) {
    if (!useGeneratedResources()) GTEST_SKIP() << "the generated resource tree was not built";
    startGame();
    connectTo(ClosedPort());
    const SceneManager::Table& table = SceneTable::Get();
    for (size_t i = 0; i < table.count; ++i) {
        const SceneManager::Row& row = table.rows[i];
        SCOPED_TRACE(row.name);
        testing::internal::CaptureStderr();
        SceneManager::instance()->ChangeScene(row.type);
        step(48, 1.0f / 16);  // three seconds: entrances, count-downs and first animations
        std::istringstream err(testing::internal::GetCapturedStderr());
        for (std::string line; std::getline(err, line);)
            EXPECT_EQ(engine::failureNoticeIn(line), nullptr) << line;
        for (const auto& box : takeMessageBoxes())
            EXPECT_NE(box.second, engine::kAssertBoxTitle) << box.first;
    }
}

}  // namespace
