// The result screens' share button with the platform calls going to the Java stand-in.

#include <gtest/gtest.h>

#include "LobbyHarness.h"
#include "lobby/HighScoreLayer.h"
#include "lobby/LevelUpLayer.h"
#include "lobby/ResultScoreLayer.h"
#include "shell/Migration.h"
#include "shell/Platform.h"
#include "support/game/GameLogicProbe.h"
#include "support/jvm/JvmFixture.h"

namespace zolt::test {
namespace {

// Presses the share buttons of the result and high score screens and reads back the strings that
// the Java side recorded for them. SetUp starts the harness, switches Platform to its JNI backend,
// empties the recorded calls and sets up a player. Each check first counts the recorded calls and
// then searches the single call for the texts, so the record has to be emptied between two
// presses.
class ResultShareJvmTest : public LobbyHarness {
protected:
    void SetUp() override {
        LobbyHarness::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_NE(Jvm::vm(), nullptr);
        Platform::SetBackend(nullptr);  // the JNI backend
        Jvm::clearHelperCalls();
        SetPlayer(1000, 10, 100, 5, 0);
        GameLogicProbe::Reset();
    }
};

TEST_F(ResultShareJvmTest, ShareSendsTextsOneHundredTwiceAndTheLinkText) {
    TextManager* texts = TextManager::instance();
    const std::string text100 = texts->GetText(static_cast<DefaultTextType>(100));
    const std::string text101 = texts->GetText(static_cast<DefaultTextType>(101));
    // An empty text would be found at any position, so the search for two copies below would prove
    // nothing.
    ASSERT_FALSE(text100.empty());
    const std::string link = Migration::instance()->GetUpdateApkURL();
    ResultScoreLayer* result = show(ResultScoreLayer::create());
    result->ResultShareButtonCallback(nullptr);
    std::vector<std::string> calls = Jvm::helperCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NE(calls[0].find("sendShareMessage"), std::string::npos) << calls[0];
    const size_t first = calls[0].find(text100);
    ASSERT_NE(first, std::string::npos) << calls[0];
    EXPECT_NE(calls[0].find(text100, first + text100.size()), std::string::npos) << calls[0];  // twice
    EXPECT_NE(calls[0].find(text101 + link), std::string::npos) << calls[0];
    // The high score screen shares the same, in the tutorial too.
    Tutorial::instance()->saveState(2, 15);
    // The record grows over the test; without this the high score screen's call would be a second
    // entry and the count of one would fail.
    Jvm::clearHelperCalls();
    show(HighScoreLayer::create())->ShareButtonClick(nullptr);
    calls = Jvm::helperCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NE(calls[0].find(text101 + link), std::string::npos) << calls[0];
}

}  // namespace
}  // namespace zolt::test
