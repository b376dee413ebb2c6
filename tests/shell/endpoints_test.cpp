/*
 * Checks how service URLs are put together from a server address and a fixed path, and which
 * addresses are accepted. Tests set environment variables and then call endpoints::Reload to bring
 * them into effect. The settings belong to the whole process, so the fixture restores them after
 * each test.
 */
#include "shell/Endpoints.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class EndpointsTest : public ::testing::Test {
protected:
    // The variables go first and Reload follows; the other way round, the test's addresses would
    // be loaded again and reach the next test.
    void TearDown() override {
        for (const char* name : {"ZOLT_SERVER_PAYMENT", "ZOLT_SERVER_LOG", "ZOLT_SERVER_STARTUP",
                                 "ZOLT_SERVER_DOWNLOAD", "ZOLT_SERVER_CA_FILE"})
            unsetenv(name);
        endpoints::Reload();
    }
};

// Each server has its own port, so a URL joined to the wrong server shows at once. Payment and log
// each serve two of the six URLs.
TEST_F(EndpointsTest, SixUrlsJoinTheirServerAndPath) {
    setenv("ZOLT_SERVER_PAYMENT", "https://127.0.0.1:1001", 1);
    setenv("ZOLT_SERVER_LOG", "https://127.0.0.1:1002", 1);
    setenv("ZOLT_SERVER_STARTUP", "https://127.0.0.1:1003", 1);
    setenv("ZOLT_SERVER_DOWNLOAD", "http://127.0.0.1:1004", 1);
    endpoints::Reload();
    EXPECT_EQ(GetPGSyncURL(), "https://127.0.0.1:1001/uc/confirm");
    EXPECT_EQ(GetPGLoginSyncURL(), "https://127.0.0.1:1001/uc/sid_info");
    EXPECT_EQ(GetLoggerURL(), "https://127.0.0.1:1002/zolt/log");
    EXPECT_EQ(GetLoggerDumpURL(), "https://127.0.0.1:1002/zolt/log_dump");
    EXPECT_EQ(GetPreGameCheckURL(), "https://127.0.0.1:1003/zolt/init");
    EXPECT_EQ(GetUpdateURL(), "http://127.0.0.1:1004/zoltuc");
}

TEST_F(EndpointsTest, BuildSettingsHoldWithoutEnvironment) {
    endpoints::Reload();
    for (int s = 0; s < endpoints::kServerCount; ++s)
        EXPECT_TRUE(endpoints::IsAllowedServer(endpoints::ServerBase(static_cast<endpoints::Server>(s))));
    EXPECT_EQ(GetLoggerURL(), endpoints::ServerBase(endpoints::kLog) + "/zolt/log");
}

TEST_F(EndpointsTest, RefusedOverrideKeepsTheBuildSetting) {
    endpoints::Reload();
    std::string built = endpoints::ServerBase(endpoints::kStartup);
    setenv("ZOLT_SERVER_STARTUP", "http://198.51.100.7:80", 1);
    endpoints::Reload();
    EXPECT_EQ(endpoints::ServerBase(endpoints::kStartup), built);
    EXPECT_EQ(GetPreGameCheckURL(), built + "/zolt/init");
}

TEST_F(EndpointsTest, OnlyHttpsOrLocalPlainHttpIsAllowed) {
    struct Case {
        const char* base;
        bool allowed;
    };
    const Case cases[] = {
        {"https://127.0.0.1:18443", true},
        {"https://log.example.org", true},
        {"https://a-b.example.org:443", true},
        {"http://127.0.0.1", true},
        {"http://127.0.0.1:8080", true},
        {"http://localhost:8080", false},
        {"http://127.0.0.10", false},
        {"http://example.org", false},
        {"ftp://127.0.0.1", false},
        {"https://", false},
        {"https://host:0", false},
        {"https://host:65536", false},
        {"https://host:", false},
        {"https://host/path", false},
        {"https://user@host", false},
        {"https://127.0.0.1:18443/", false},
        {"127.0.0.1:18443", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(endpoints::IsAllowedServer(c.base), c.allowed) << c.base;
}

}  // namespace
