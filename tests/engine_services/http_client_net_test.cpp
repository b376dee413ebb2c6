// The HTTP client over libcurl against the loopback test server.
#include <gtest/gtest.h>

#include <chrono>

#include "HttpTestSupport.h"
#include "support/engine/Mp3Fixture.h"
#include "support/http/HttpTestServer.h"

using engine::HttpClient;
using namespace zolt::test;

namespace {

// Gives each test a fresh receiver and takes everything down in a fixed order: first the client,
// then the receiver it delivers to, then the director. The count at the end fails a test that
// leaves a request alive. Two tests destroy the client themselves, so destroyInstance() has to
// accept a second call.
class HttpNet : public ::testing::Test {
protected:
    void SetUp() override { receiver = new Receiver(); }
    void TearDown() override {
        HttpClient::destroyInstance();
        receiver->release();
        engine::Director::destroyInstance();
        EXPECT_EQ(CountedRequest::alive, 0);
    }
    // Steps until at least n answers are in; a test that needs the exact number has to compare the
    // size itself.
    bool deliveredAll(size_t n) {
        return stepUntil([&] { return receiver->received.size() >= n; });
    }
    Receiver* receiver = nullptr;
};

TEST_F(HttpNet, PostSendsExactlyTheBytesSetAndTheBodyComesBackExactly) {
    HttpTestServer server;
    ASSERT_TRUE(server.isRunning());
    // The length is passed because the text holds a zero byte: built from the pointer alone, the
    // string would end after "k=v". The ten bytes include values that are not text, so a client
    // treating the body as a C string fails.
    const std::string answer("k=v\0\x01\xfe|end", 10);
    server.reply("/post", HttpReply{200, answer});
    server.reply("/get", HttpReply{200, "plain"});
    server.reply("/empty", HttpReply{201, ""});
    const std::string body("imei=35%20x&dump=\0\xff\x80&", 20);
    const std::string none;
    // A body pointer makes the request a POST and its absence a GET. The third request points to
    // an empty string, which must still go out as a POST.
    sendRequest(server.url("/post"), "post", receiver, &body);
    sendRequest(server.url("/get"), "get", receiver);
    sendRequest(server.url("/empty"), "empty", receiver, &none);
    ASSERT_TRUE(deliveredAll(3));

    const auto& r = receiver->received;
    EXPECT_EQ(r[0].tag, "post");
    EXPECT_TRUE(r[0].succeed);
    EXPECT_EQ(r[0].code, 200);
    EXPECT_EQ(r[0].body, answer);  // same length: nothing appended
    EXPECT_EQ(r[1].body, "plain");
    EXPECT_TRUE(r[2].succeed);
    EXPECT_EQ(r[2].code, 201);
    EXPECT_EQ(r[2].body, "");

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].body, body);
    EXPECT_EQ(requests[0].contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(requests[1].method, "GET");
    EXPECT_EQ(requests[2].method, "POST");
    EXPECT_EQ(requests[2].body, "");
}

TEST_F(HttpNet, FailuresAreDeliveredInOrderWithStatusBodyAndReason) {
    HttpTestServer server;
    ASSERT_TRUE(server.isRunning());
    // The inner server is destroyed at the end of the block, which frees its port. Connecting to
    // that number afterwards is refused, as nothing listens there.
    int closedPort = 0;
    {
        HttpTestServer gone;
        closedPort = gone.port();
    }
    server.reply("/error", HttpReply{500, "server broke"});
    server.reply("/cut", HttpReply{200, "0123456789", 0, true});
    server.reply("/slow", HttpReply{200, "late", 5000});
    // The slow reply is held back for 5000 ms, longer than either limit set here, so the request
    // has to time out.
    HttpClient::getInstance()->setTimeoutsMs(2000, 400);
    sendRequest(server.url("/error"), "error", receiver);
    sendRequest(server.url("/unscripted"), "404", receiver);
    sendRequest("http://127.0.0.1:" + std::to_string(closedPort) + "/x", "refused", receiver);
    sendRequest(server.url("/cut"), "cut", receiver);
    sendRequest(server.url("/slow"), "slow", receiver);
    sendRequest("ftp://127.0.0.1:" + std::to_string(server.port()) + "/", "scheme", receiver);
    ASSERT_TRUE(deliveredAll(6));

    // A reply such as 500 or 404 is a complete exchange: it counts as not succeeded, yet keeps its
    // status and body and has no error text. Code -1 means that no status arrived. The cut reply
    // lies between the two: status 200 and the first 5 of 10 bytes came, then the transfer failed.
    struct Expect {
        const char* tag;
        long code;
        const char* body;
        bool hasError;
    } expected[] = {
        {"error", 500, "server broke", false},
        {"404", 404, "no reply scripted", false},
        {"refused", -1, "", true},
        {"cut", 200, "01234", true},
        {"slow", -1, "", true},
        {"scheme", -1, "", true},
    };
    // Asserted because the loop indexes six entries, and deliveredAll() would also accept more.
    ASSERT_EQ(receiver->received.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        const Received& r = receiver->received[i];
        EXPECT_EQ(r.tag, expected[i].tag);
        EXPECT_FALSE(r.succeed) << r.tag;
        EXPECT_EQ(r.code, expected[i].code) << r.tag;
        EXPECT_EQ(r.body, expected[i].body) << r.tag;
        EXPECT_EQ(!r.error.empty(), expected[i].hasError) << r.tag << ": " << r.error;
    }
}

TEST_F(HttpNet, HttpsVerifiesTheCertificateAndTheHostName) {
    TempDir dir;
    const std::string cert = dir.path("cert.pem"), key = dir.path("key.pem");
    const std::string otherCert = dir.path("other.pem"), otherKey = dir.path("other-key.pem");
    ASSERT_TRUE(writeSelfSignedCertificate(cert, key));
    ASSERT_TRUE(writeSelfSignedCertificate(otherCert, otherKey, "127.0.0.2"));
    HttpTestServer server(cert, key);
    HttpTestServer wrongName(otherCert, otherKey);
    ASSERT_TRUE(server.isRunning());
    ASSERT_TRUE(wrongName.isRunning());
    server.reply("/sync", HttpReply{200, "secret answer"});
    wrongName.reply("/sync", HttpReply{200, "secret answer"});

    // The requests go out one at a time, each awaited before the CA file changes, so that every
    // request runs under a known setting.
    sendRequest(server.url("/sync"), "self-signed", receiver);
    ASSERT_TRUE(deliveredAll(1));
    // Trusting the certificate makes the same server acceptable, unless the name differs.
    HttpClient::getInstance()->setCaFile(cert + "");
    sendRequest(server.url("/sync"), "trusted", receiver);
    ASSERT_TRUE(deliveredAll(2));
    // The second server's own certificate is trusted here, which leaves the host name as the one
    // reason to refuse it.
    HttpClient::getInstance()->setCaFile(otherCert);
    sendRequest(wrongName.url("/sync"), "wrong-name", receiver);
    ASSERT_TRUE(deliveredAll(3));

    const auto& r = receiver->received;
    EXPECT_FALSE(r[0].succeed);
    EXPECT_EQ(r[0].code, -1);
    EXPECT_EQ(r[0].body, "");
    EXPECT_NE(r[0].error.find("certificate"), std::string::npos) << r[0].error;
    EXPECT_TRUE(r[1].succeed) << r[1].error;
    EXPECT_EQ(r[1].body, "secret answer");
    EXPECT_FALSE(r[2].succeed);
    EXPECT_EQ(r[2].body, "");
    // Only the trusted request reached a handler.
    EXPECT_EQ(server.requests().size(), 1u);
    // Zero requests show that the connection was given up during the TLS handshake, before any
    // HTTP data was sent.
    EXPECT_EQ(wrongName.requests().size(), 0u);
}

TEST_F(HttpNet, DestroyingTheClientLetsATransferAnsweredSoonFinish) {
    HttpTestServer server;
    server.reply("/log", HttpReply{200, "stored", 300});
    const std::string upload = "log=line1%0Aline2";
    sendRequest(server.url("/log"), "log", receiver, &upload);
    // Waits until the server holds the request, so that the client is destroyed with a transfer in
    // progress and not with one still queued.
    ASSERT_TRUE(server.waitForRequests(1));
    ::testing::internal::CaptureStderr();
    HttpClient::destroyInstance();  // waits up to 5 s for the answer
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("/log completed at shutdown"), std::string::npos) << log;
    EXPECT_EQ(server.requests().at(0).body, upload);
    // These frames give a late delivery the chance to show up. The transfer completed, but its
    // answer must not reach the receiver once the client is gone.
    for (int i = 0; i < 4; ++i) engine::Director::getInstance()->stepFrame(1.0f / 64);
    EXPECT_TRUE(receiver->received.empty());
    EXPECT_EQ(CountedRequest::alive, 0);
}

TEST_F(HttpNet, DestroyingTheClientAbortsTheTransferInProgressAfterTheWait) {
    HttpTestServer server;
    server.reply("/slow", HttpReply{200, "late", 8000});
    sendRequest(server.url("/slow"), "slow", receiver);
    ASSERT_TRUE(server.waitForRequests(1));
    // The wait of 100 ms is far shorter than the 8000 ms reply, so the transfer cannot finish and
    // has to be aborted.
    HttpClient::getInstance()->setShutdownWaitMs(100);
    const auto start = std::chrono::steady_clock::now();
    ::testing::internal::CaptureStderr();
    HttpClient::destroyInstance();
    const std::string log = ::testing::internal::GetCapturedStderr();
    // Four seconds is below both the default wait of 5 s and the 8 s reply, so passing shows that
    // the shorter wait was used.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    EXPECT_NE(log.find("/slow aborted at shutdown"), std::string::npos) << log;
    for (int i = 0; i < 4; ++i) engine::Director::getInstance()->stepFrame(1.0f / 64);
    EXPECT_TRUE(receiver->received.empty());
    EXPECT_EQ(CountedRequest::alive, 0);
}

}  // namespace
