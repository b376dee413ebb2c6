// The pre-game check over HTTPS to a local server trusted through ZOLT_SERVER_CA_FILE: what each
// answer does to the held answer, the network front, the update flags and the continuation.

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/actions/ActionInstant.h"
#include "engine/base/UserDefault.h"
#include "engine/nodes/Scene.h"
#include "engine/services/HttpClient.h"
#include "net/MobileNetwork.h"
#include "network/MobileClient.h"
#include "shell/Endpoints.h"
#include "shell/Migration.h"
#include "shell/PreGameCheckDirector.h"
#include "shell/SceneManager.h"
#include "shell/UserInfo.h"
#include "support/game/GameHarness.h"
#include "support/game/SceneLookup.h"
#include "support/http/HttpTestServer.h"

namespace zolt::test {
namespace {

// Runs the real check against a local HTTPS server. The order in SetUp matters: the certificate
// must exist before the server starts, the server's port must be known before the address is set,
// and the endpoints are reloaded after both variables are in place.
class PreGameCheckTest : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        const std::string cert = resourceDir() + "cert.pem", key = resourceDir() + "key.pem";
        ASSERT_TRUE(writeSelfSignedCertificate(cert, key));
        server = std::make_unique<HttpTestServer>(cert, key);
        ASSERT_TRUE(server->isRunning());
        setenv("ZOLT_SERVER_STARTUP", ("https://127.0.0.1:" + std::to_string(server->port())).c_str(), 1);
        setenv("ZOLT_SERVER_CA_FILE", cert.c_str(), 1);
        endpoints::Reload();
        // The blank and the & make the encoding of this value visible in the request; the device
        // text carries its own & and = and is expected unchanged.
        platform().setAnswer("imei", "35& 9");
        platform().setAnswer("deviceInfo", "model=desk&os=1");
        // A plain host scene: the real loading screen would run a check of its own.
        SceneManager::SetCreateFunction(SCENE_LOADING, [] {
            engine::Scene* host = engine::Scene::create();
            host->setTag(SCENE_LOADING);
            return host;
        });
        SceneManager::instance()->ChangeScene(SCENE_LOADING);
        step();
    }
    void TearDown() override {
        // The network is shut down while the harness still stands, and the server goes last. The
        // variables are then removed and the endpoints reloaded, so a later test in this process
        // does not keep the address of a server that is gone.
        CSingleton<MobileNetwork>::Get()->Quit();
        GameHarness::TearDown();
        server.reset();
        unsetenv("ZOLT_SERVER_STARTUP");
        unsetenv("ZOLT_SERVER_CA_FILE");
        endpoints::Reload();
    }
    // Runs one check answered with `reply`; whether the continuation ran.
    bool Check(const HttpReply& reply) {
        server->replaceReply("/zolt/init", reply);
        bool continued = false;
        // The action writes to a local variable through a reference, so it must be taken out again
        // before this function returns; the call with nullptr below does that.
        Migration::instance()->SetFinishedCallback(engine::CallFunc::create([&continued] { continued = true; }));
        director()->getRunningScene()->addChild(PreGameCheckDirector::create());
        // The request is answered outside the frame loop, so frames run with short pauses until
        // nothing is pending. The limit of 2000 rounds of 2 ms gives up after at least four
        // seconds instead of hanging.
        for (int i = 0; i < 2000 && engine::HttpClient::getInstance()->pendingCount() > 0; ++i) {
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Two more frames let whatever the answer set off take effect before the result is read.
        step(2);
        Migration::instance()->SetFinishedCallback(nullptr);
        return continued;
    }
    PreGameCheckInfo& held() { return UserInfo::instance()->pre_game_check_info(); }
    // By class; the plain host scene by its tag.
    int runningTag() {
        // The lookup gives -1 for a scene class it does not know, such as the plain host scene,
        // and then the tag decides.
        const int type = runningSceneType();
        return type != -1 ? type : director()->getRunningScene()->getTag();
    }

    std::unique_ptr<HttpTestServer> server;
};

TEST_F(PreGameCheckTest, AnswersSetTheFlagsStartTheClientAndRunTheContinuation) {
    MobileNetwork* network = CSingleton<MobileNetwork>::Get();
    // Values count by position, not by key: this answer names "minor" twice, and the cases below
    // use the keys a to g with the same effect. In order they are major, server minor, enforce,
    // maintenance, host, port and the minor update flag.
    EXPECT_TRUE(Check({200, "major=1&minor=130516&enforce=1&maintenance=0&host=127.0.0.1&port=9000&minor=0"}));
    EXPECT_EQ(held().server_minor, 130516u);
    EXPECT_TRUE(Migration::instance()->is_need_enforce_update());
    EXPECT_FALSE(Migration::instance()->is_need_minor_update());
    ASSERT_NE(network->GetMobileClient(), nullptr);
    EXPECT_STREQ(network->GetMobileClient()->ip(), "127.0.0.1");
    EXPECT_EQ(network->GetMobileClient()->port_no(), 9000);
    // The same number goes out as "version" in the request body, as the last test shows.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("ClientVersion"), 16907732);

    struct Case {
        const char* name;
        HttpReply reply;
        uint16_t port;
        const char* host;
        bool enforce;
        bool minor;
    } cases[] = {
        {"a flag of 10 counts, a word does not", {200, "a=1&b=2&c=10&d=0&e=127.0.0.2&f=9001&g=yes"}, 9001, "127.0.0.2", true, false},
        {"port 0 keeps the held port", {200, "a=1&b=2&c=0&d=0&e=127.0.0.3&f=0&g=1"}, 9001, "127.0.0.3", false, true},
        {"port 70000 keeps the held port", {200, "a=1&b=2&c=0&d=0&e=127.0.0.3&f=70000&g=1"}, 9001, "127.0.0.3", false, true},
        {"an empty host keeps the held host", {200, "a=1&b=2&c=0&d=0&e=&f=9002&g=0"}, 9002, "127.0.0.3", false, false},
        {"fewer values keep the rest", {200, "a=1&b=2&c=1"}, 9002, "127.0.0.3", true, false},
        {"an error status with a body is not read", {500, "a=1&b=2&c=0&d=1&e=10.1.1.1&f=1&g=1"}, 9002, "127.0.0.3", true, false},
        {"an empty body keeps everything", {200, ""}, 9002, "127.0.0.3", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Check(c.reply));
        EXPECT_EQ(held().port, c.port);
        EXPECT_EQ(held().host, c.host);
        // The client must follow the held answer even when the reply brought nothing usable.
        EXPECT_EQ(network->GetMobileClient()->port_no(), c.port);
        EXPECT_STREQ(network->GetMobileClient()->ip(), c.host);
        EXPECT_EQ(Migration::instance()->is_need_enforce_update(), c.enforce);
        EXPECT_EQ(Migration::instance()->is_need_minor_update(), c.minor);
        EXPECT_EQ(runningTag(), SCENE_LOADING);
    }
}

TEST_F(PreGameCheckTest, MaintenanceOpensItsSceneAndStartsNoClient) {
    // The fourth value asks for maintenance and outranks the rest: the enforce value is 1 too, yet
    // its flag stays off and the continuation does not run.
    EXPECT_FALSE(Check({200, "a=1&b=130516&c=1&d=1&e=127.0.0.1&f=9000&g=1"}));
    step();
    EXPECT_EQ(runningTag(), SCENE_MAINTENANCE);
    EXPECT_EQ(CSingleton<MobileNetwork>::Get()->GetMobileClient(), nullptr);
    EXPECT_FALSE(Migration::instance()->is_need_enforce_update());
}

TEST_F(PreGameCheckTest, AnUntrustedCertificateCountsAsNoAnswer) {
    unsetenv("ZOLT_SERVER_CA_FILE");
    endpoints::Reload();
    // The reply asks for maintenance and an enforced update, so either one showing up would mean
    // that the body was read despite the failed handshake.
    EXPECT_TRUE(Check({200, "a=1&b=2&c=1&d=1&e=127.0.0.9&f=9009&g=1"}));
    EXPECT_EQ(runningTag(), SCENE_LOADING);
    EXPECT_EQ(held().port, 0);
    EXPECT_EQ(held().host, "");
    EXPECT_FALSE(Migration::instance()->is_need_enforce_update());
    // The client starts with the empty address; the login then fails in the network.
    ASSERT_NE(CSingleton<MobileNetwork>::Get()->GetMobileClient(), nullptr);
    EXPECT_EQ(CSingleton<MobileNetwork>::Get()->GetMobileClient()->port_no(), 0);
}

TEST_F(PreGameCheckTest, TheBodyEncodesEachValueAndAppendsTheDeviceText) {
    Check({200, ""});
    // One check sends one request; the index below relies on it.
    ASSERT_EQ(server->requests().size(), 1u);
    const RecordedRequest r = server->requests()[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/zolt/init");
    // In "35& 9" the & becomes %26 and the blank %20, so the value cannot split into two. The
    // device text comes last, and its & makes two further pairs of it.
    EXPECT_EQ(r.body, "version=16907732&imei=35%26%209&pg_channel=4&login_channel=4&model=desk&os=1");
}

}  // namespace
}  // namespace zolt::test
