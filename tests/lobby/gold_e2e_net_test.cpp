// Gold bought on the dev game server with the recording platform backend.

#include "GoldEndToEnd.h"

namespace zolt::test {
namespace {

class GoldEndToEndTest : public GoldEndToEndBase {};

TEST_F(GoldEndToEndTest, BoughtGoldAgreesWithTheServer) {
    RunGoldFlow();
}

}  // namespace
}  // namespace zolt::test
