// The lobby flow on the dev game server with the platform calls going to the Java stand-in.

#include "LobbyEndToEnd.h"
#include "shell/Platform.h"
#include "support/jvm/JvmFixture.h"

namespace zolt::test {
namespace {

class LobbyEndToEndJvmTest : public LobbyEndToEndBase {
protected:
    void SetUp() override {
        LobbyEndToEndBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_NE(Jvm::vm(), nullptr);
        Platform::SetBackend(nullptr);  // the JNI backend
        Jvm::clearHelperCalls();
    }
    std::vector<std::string> platformCalls() override { return Jvm::helperCalls(); }
    void clearPlatformCalls() override { Jvm::clearHelperCalls(); }
};

TEST_F(LobbyEndToEndJvmTest, HubHeartGashaAndStartAgreeWithTheServer) {
    RunLobbyFlow();
}

}  // namespace
}  // namespace zolt::test
