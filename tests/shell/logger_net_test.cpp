// The client log's uploads over HTTPS to a local server trusted through ZOLT_SERVER_CA_FILE.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/services/HttpClient.h"
#include "shell/Endpoints.h"
#include "shell/Logger.h"
#include "shell/UserInfo.h"
#include "logger_fixture.h"
#include "support/http/HttpTestServer.h"

namespace zolt::test {
namespace {

// Undoes percent escapes only. A plus sign stays a plus, so a body that wrote a space as "+" would
// not match the expected text.
std::string percentDecode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Both hex digits must be present: for "%2B", i = 0 gives 2 < 3 and the escape is decoded,
        // while a cut-off "%2" is copied as it stands.
        if (text[i] == '%' && i + 2 < text.size()) {
            out.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// The body's pairs in order, values decoded; a body must end with "&".
std::vector<std::pair<std::string, std::string>> formPairs(const std::string& body) {
    std::vector<std::pair<std::string, std::string>> pairs;
    // An empty body is replaced by '?', because back() on an empty string is undefined; it then
    // fails the check.
    EXPECT_EQ(body.empty() ? '?' : body.back(), '&') << body;
    size_t pos = 0;
    while (pos < body.size()) {
        // Splitting comes before decoding, so an "&" encoded as %26 inside a value does not end
        // the pair.
        size_t end = body.find('&', pos);
        if (end == std::string::npos) end = body.size();
        const std::string pair = body.substr(pos, end - pos);
        const size_t eq = pair.find('=');
        // The first "=" divides name from value. Without one, eq is npos and substr(0, npos) takes
        // the whole piece as the name.
        pairs.emplace_back(pair.substr(0, eq),
                           eq == std::string::npos ? "<no value>" : percentDecode(pair.substr(eq + 1)));
        // For "a=1&", end is 3 and pos becomes 4, the size, so the closing "&" adds no empty pair.
        pos = end + 1;
    }
    return pairs;
}

// Gives each test its own HTTPS server with a self-signed certificate and points the log endpoint
// at it through the environment. Both log paths answer 200 with an empty body.
class LoggerNetTest : public LoggerHarness {
protected:
    void SetUp() override {
        LoggerHarness::SetUp();
        const std::string cert = resourceDir() + "cert.pem", key = resourceDir() + "key.pem";
        ASSERT_TRUE(writeSelfSignedCertificate(cert, key));
        server = std::make_unique<HttpTestServer>(cert, key);
        ASSERT_TRUE(server->isRunning());
        server->reply("/zolt/log_dump", HttpReply{200, ""});
        server->reply("/zolt/log", HttpReply{200, ""});
        // The port is known only once the server runs, so the variables are set here, and Reload
        // follows them to make the endpoints use the new address.
        setenv("ZOLT_SERVER_LOG", ("https://127.0.0.1:" + std::to_string(server->port())).c_str(), 1);
        setenv("ZOLT_SERVER_CA_FILE", cert.c_str(), 1);
        endpoints::Reload();
    }
    // The harness goes down while the server still exists. The variables are then removed and the
    // endpoints reloaded, so later tests do not inherit the address of a stopped server.
    void TearDown() override {
        LoggerHarness::TearDown();
        server.reset();
        unsetenv("ZOLT_SERVER_LOG");
        unsetenv("ZOLT_SERVER_CA_FILE");
        endpoints::Reload();
    }
    // Steps frames (bounded) until every request was answered.
    bool settle() {
        // The bound is 2000 rounds with a 5 ms pause, at least ten seconds, so an unanswered
        // request fails the caller's check instead of hanging the run.
        for (int i = 0; i < 2000 && engine::HttpClient::getInstance()->pendingCount() > 0; ++i) {
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return engine::HttpClient::getInstance()->pendingCount() == 0;
    }

    std::unique_ptr<HttpTestServer> server;
};

TEST_F(LoggerNetTest, AnUploadSendsTheLinesOfTheListedFilesAndDeletesOnlyThem) {
    // "../x" of the list names a file beside the log directory.
    const std::string logDir = writableDir() + "files/";
    writeWritable("x", "not a log file");
    // From here the logger works in the subdirectory, while readWritable still looks in the
    // harness's directory; hence the separate lambdas for writing and for testing existence.
    engine::FileUtils::getInstance()->setWritablePath(logDir);
    auto writeLogFile = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(logDir + name, std::ios::binary) << bytes;
    };
    const std::string a = ".log.130520.100000.dat", missing = ".log.130520.110000.dat",
                      c = ".log.130520.120000.dat";
    writeLogFile(a, "ClientVersion : 16907732\nImei : 1\n[1] LOG_INFO a&b=c%d+e\n[2] LOG_WARN 二\n");
    writeLogFile(c, "ClientVersion : 16907732\nImei : 1\n\n[3] LOG_ERROR c\n");
    writeLogFile(Logger::kFileListName, a + "\n" + missing + "\n../x\n" + c + "\n");
    WriteLog("[Purchase] 100%+1&2=3", LOG_INFO);  // opens and lists the current file

    Logger::instance()->SendAllLogToServer();
    ASSERT_TRUE(server->waitForRequests(1));
    const RecordedRequest request = server->requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/zolt/log_dump");
    EXPECT_EQ(request.contentType, "application/x-www-form-urlencoded");
    // The dump joins the files in list order. Their two header lines and the empty line of c are
    // left out, and the missing file adds nothing.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"version", "16907732"},
        {"imei", kImei},
        {"dump", "[1] LOG_INFO a&b=c%d+e\n[2] LOG_WARN 二\n[3] LOG_ERROR c\n" + createdLine() +
                     "[1369128607] LOG_INFO [Purchase] 100%+1&2=3\n"},
    };
    EXPECT_EQ(formPairs(request.body), expected) << request.body;

    auto exists = [&](const std::string& name) { return std::ifstream(logDir + name).good(); };
    EXPECT_FALSE(exists(a));
    EXPECT_FALSE(exists(c));
    EXPECT_FALSE(exists(kFirstName));
    EXPECT_EQ(readWritable("x"), "not a log file");
    std::ifstream list(logDir + Logger::kFileListName);
    std::string only;
    std::getline(list, only);
    // The clock still reads 09:30:07, a name the uploaded file had taken, so the new file is named
    // for the next second and is the sole entry left.
    EXPECT_EQ(only, ".log.130521.093008.dat");
    EXPECT_FALSE(std::getline(list, only));
    EXPECT_TRUE(settle());
}

TEST_F(LoggerNetTest, TheUidIsSentOnlyForALoadedPlayer) {
    // A uid of 0 means no player is loaded. 8589934593 is 2^33 + 1, so a uid cut to 32 bits would
    // arrive as 1 and fail the comparison.
    const struct {
        long long uid;
        const char* ending;
    } cases[] = {{0, "%0A&"}, {8589934593LL, "%0A&uid=8589934593&"}};
    for (size_t i = 0; i < 2; ++i) {
        setPlayerUid(cases[i].uid);
        WriteLog("line", LOG_INFO);
        Logger::instance()->SendAllLogToServer();
        ASSERT_TRUE(server->waitForRequests(i + 1));
        const std::string body = server->requests()[i].body;
        const std::string ending = cases[i].ending;
        // Guards the subtraction below, which would wrap around for a body shorter than the
        // ending.
        ASSERT_GE(body.size(), ending.size());
        EXPECT_EQ(body.substr(body.size() - ending.size()), ending) << body;
        EXPECT_EQ(body.find("uid=") != std::string::npos, cases[i].uid != 0) << body;
    }
    EXPECT_TRUE(settle());
}

// The first upload finds no list, the second a list with an unacceptable name and an empty line.
// Requests leave asynchronously, so their absence is shown indirectly: after a real upload has
// been answered, the server has still seen one request.
TEST_F(LoggerNetTest, WithoutAListNothingIsPosted) {
    Logger::instance()->SendAllLogToServer();
    writeWritable(Logger::kFileListName, "../x\n\n");
    Logger::instance()->SendAllLogToServer();
    // A real upload afterwards is the first and only request.
    std::remove((writableDir() + Logger::kFileListName).c_str());
    WriteLog("real", LOG_INFO);
    Logger::instance()->SendAllLogToServer();
    ASSERT_TRUE(server->waitForRequests(1));
    EXPECT_TRUE(settle());
    ASSERT_EQ(server->requests().size(), 1u);
    EXPECT_NE(server->requests()[0].body.find("real"), std::string::npos);
}

TEST_F(LoggerNetTest, ASingleRecordIsPostedToTheLogEndpointEncoded) {
    setPlayerUid(7);
    LogData data;
    data.level = LOG_WARN;
    data.text = "a&b=c d%";
    data.time = kLogTime;
    Logger::instance()->AppendLogToServer(&data);
    ASSERT_TRUE(server->waitForRequests(1));
    const RecordedRequest request = server->requests()[0];
    EXPECT_EQ(request.path, "/zolt/log");
    // The values are encoded one by one while the separators stay bare: "a&b=c d%" becomes
    // "a%26b%3Dc%20d%25", so its "&" and "=" cannot be read as a new pair.
    EXPECT_EQ(request.body,
              "imei=35%26%3D%25%2B%209&log_level=LOG_WARN&time=1369128607&log_text=a%26b%3Dc%20d%25&uid=7&");
    EXPECT_TRUE(settle());
}

}  // namespace
}  // namespace zolt::test
