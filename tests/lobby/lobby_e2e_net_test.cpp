// The lobby flow on the dev game server with the recording platform backend.

#include "LobbyEndToEnd.h"

namespace zolt::test {
namespace {

class LobbyEndToEndTest : public LobbyEndToEndBase {};

TEST_F(LobbyEndToEndTest, HubHeartGashaAndStartAgreeWithTheServer) {
    RunLobbyFlow();
}

}  // namespace
}  // namespace zolt::test
