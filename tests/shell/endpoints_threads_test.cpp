/*
 * Checks that the certificate file set in the environment reaches the transfers of an HttpClient
 * created after the setting was loaded. A scripted transport stands in for the network and records
 * the URL and certificate file of each transfer.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "engine/services/HttpClient.h"
#include "engine/services/ScriptedHttpTransport.h"
#include "shell/Endpoints.h"
#include "support/game/GameHarness.h"

namespace zolt::test {
namespace {

class EndpointsCaTest : public GameHarness {
protected:
    // Clears the endpoint settings before the harness takes down the game around them.
    void TearDown() override {
        unsetenv("ZOLT_SERVER_CA_FILE");
        endpoints::Reload();
        GameHarness::TearDown();
    }
};

TEST_F(EndpointsCaTest, CaFileReachesTheHttpClientEvenAfterItWasRecreated) {
    setenv("ZOLT_SERVER_CA_FILE", "/tmp/zolt-test-ca.pem", 1);
    endpoints::Reload();
    EXPECT_EQ(endpoints::CaFile(), "/tmp/zolt-test-ca.pem");
    (void)GetLoggerURL();
    // An engine reset destroys the client; the next endpoint use configures the new one.
    engine::HttpClient::destroyInstance();

    auto script = std::make_shared<engine::HttpScript>();
    script->push(200, "ok");
    // The transport must be in place before send, or the request would not go to the script.
    engine::HttpClient::getInstance()->setTransport(engine::makeScriptedTransport(script));
    auto* request = new engine::HttpRequest();
    request->setUrl(GetLoggerURL().c_str());
    engine::HttpClient::getInstance()->send(request);
    request->release();
    // The transfer runs outside this thread, so the test polls for up to 500 * 10 ms = 5 seconds
    // and leaves early once one is recorded.
    for (int i = 0; i < 500 && script->transferCount() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(script->transferCount(), 1u);
    EXPECT_EQ(script->transfers()[0].caFile, "/tmp/zolt-test-ca.pem");
    EXPECT_EQ(script->transfers()[0].url, GetLoggerURL());
}

}  // namespace
}  // namespace zolt::test
