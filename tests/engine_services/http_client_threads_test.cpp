// The HTTP client's worker and main-thread delivery, with a scripted transport.
#include <gtest/gtest.h>

#include "HttpTestSupport.h"
#include "engine/services/ScriptedHttpTransport.h"

using engine::HttpClient;
using engine::HttpScript;
using namespace zolt::test;

namespace {

// Runs the HTTP client against a scripted transport, so a test chooses the replies, failures and
// delays and needs no network. A test queues replies in the script, sends requests and then steps
// the director, because an answer reaches the receiver only inside a frame on the stepping thread.
// Closing the script holds transfers back, which lets a test look at the client before an answer
// exists. Teardown counts the requests and receivers still alive, so a reference leaked on any of
// these paths fails the test.
class HttpWorker : public ::testing::Test {
protected:
    void SetUp() override {
        script = std::make_shared<HttpScript>();
        HttpClient::getInstance()->setTransport(engine::makeScriptedTransport(script));
        receiver = new Receiver();
    }
    // The order matters. The client goes first so that its worker can post nothing more, then one
    // frame clears the tasks that may still hold requests. Only after the receiver's own reference
    // and the director are gone can both counts be zero.
    void TearDown() override {
        HttpClient::destroyInstance();
        engine::Director::getInstance()->stepFrame(1.0f / 64);  // drops what is still queued
        receiver->release();
        engine::Director::destroyInstance();
        EXPECT_EQ(CountedRequest::alive, 0);
        EXPECT_EQ(Receiver::alive, 0);
    }
    std::shared_ptr<HttpScript> script;
    Receiver* receiver = nullptr;
};

TEST_F(HttpWorker, AnswersArriveOnTheMainThreadInTheTaskPhaseInSendingOrder) {
    script->push(200, "first");
    script->push(404, "not here");
    // A transfer that breaks off after part of the body: the receiver is still called, with code
    // -1, the partial body and the error text.
    script->push(HttpScript::Reply{-1, "part", false, "connection reset"});
    script->push(204, "");
    script->setOpen(false);
    // The length is given because the body has a zero byte at index 6; built from the literal
    // alone, the string would end after "a=1&b=".
    const std::string body("a=1&b=\0\xff&", 9);
    sendRequest("http://127.0.0.1:1/a", "a", receiver);
    sendRequest("http://127.0.0.1:1/b", "b", receiver, &body);
    sendRequest("http://127.0.0.1:1/c", "c", receiver);
    sendRequest("http://127.0.0.1:1/d", "d", receiver);
    for (int i = 0; i < 8; ++i) engine::Director::getInstance()->stepFrame(1.0f / 64);
    EXPECT_TRUE(receiver->received.empty());
    // The count still includes a request the worker has already taken, so it stays at 4 while the
    // script is closed.
    EXPECT_EQ(HttpClient::getInstance()->pendingCount(), 4u);

    script->setOpen(true);
    ASSERT_TRUE(stepUntil([&] { return receiver->received.size() == 4; }));
    // Success follows the status code and not just the transfer: the 404 arrives with its body but
    // counts as failed, while the empty 204 succeeds.
    struct Expect {
        const char* tag;
        bool succeed;
        long code;
        const char* body;
    } expected[] = {{"a", true, 200, "first"},
                    {"b", false, 404, "not here"},
                    {"c", false, -1, "part"},
                    {"d", true, 204, ""}};
    for (size_t i = 0; i < 4; ++i) {
        const Received& r = receiver->received[i];
        EXPECT_EQ(r.tag, expected[i].tag);
        EXPECT_EQ(r.succeed, expected[i].succeed) << r.tag;
        EXPECT_EQ(r.code, expected[i].code) << r.tag;
        EXPECT_EQ(r.body, expected[i].body) << r.tag;
        EXPECT_EQ(r.thread, std::this_thread::get_id());
        EXPECT_TRUE(r.inFrame);
    }
    EXPECT_EQ(receiver->received[2].error, "connection reset");
    EXPECT_EQ(HttpClient::getInstance()->pendingCount(), 0u);

    const auto transfers = script->transfers();
    ASSERT_EQ(transfers.size(), 4u);
    EXPECT_FALSE(transfers[0].post);
    EXPECT_TRUE(transfers[1].post);
    EXPECT_EQ(std::string(transfers[1].body.begin(), transfers[1].body.end()), body);
    EXPECT_EQ(transfers[1].connectTimeoutMs, 30000);
    EXPECT_EQ(transfers[1].totalTimeoutMs, 60000);
    EXPECT_EQ(CountedRequest::alive, 0);  // released after delivery
}

TEST_F(HttpWorker, TheRequestKeepsItsTargetAliveUntilDeliveryAndNeedsNoCallback) {
    script->push(200, "ok");
    script->push(200, "ok");
    // Answers come in sending order, so once "x" has arrived this request has also run its course
    // and must have been freed, although nobody was called.
    sendRequest("http://127.0.0.1:1/log", "no-callback", nullptr);
    sendRequest("http://127.0.0.1:1/x", "x", receiver);
    Receiver* r = receiver;
    // The fixture's reference and the request's make 2, this one makes 3, and the release below
    // brings it back to 2. TearDown later gives up the spare through the same pointer.
    r->retain();
    receiver->release();  // only the request holds it now, besides our spare reference
    EXPECT_EQ(r->getReferenceCount(), 2u);
    ASSERT_TRUE(stepUntil([&] { return r->received.size() == 1; }));
    EXPECT_EQ(r->getReferenceCount(), 1u);  // the request gave its reference back
    EXPECT_EQ(script->transferCount(), 2u);
    EXPECT_EQ(CountedRequest::alive, 0);
}

TEST_F(HttpWorker, DestroyingTheClientLetsTheTransferInProgressFinishAndDropsTheRest) {
    HttpScript::Reply slow{200, "uploaded", true, ""};
    slow.delayMs = 200;  // well within the 5 s the client waits
    script->push(slow);
    script->push(200, "never asked");
    sendRequest("http://127.0.0.1:1/log", "log", receiver);
    sendRequest("http://127.0.0.1:1/next", "next", receiver);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Polls without stepping frames, since the transfer starts on the worker thread. If the client
    // were destroyed before that, no transfer would be in progress to wait for.
    while (script->transferCount() < 1 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(script->transferCount(), 1u);
    HttpClient::destroyInstance();
    EXPECT_EQ(script->cancelledCount(), 0u);  // the upload ran to its end
    EXPECT_EQ(script->transferCount(), 1u);   // the queued request never started
    for (int i = 0; i < 4; ++i) engine::Director::getInstance()->stepFrame(1.0f / 64);
    EXPECT_TRUE(receiver->received.empty());  // no client is left to deliver to
    EXPECT_EQ(CountedRequest::alive, 0);
    EXPECT_EQ(receiver->getReferenceCount(), 1u);
}

TEST_F(HttpWorker, DestroyingTheClientAbortsATransferOutlastingTheWaitAndDropsQueuedAndAnsweredRequests) {
    script->push(200, "answered");
    script->push(200, "in flight");
    sendRequest("http://127.0.0.1:1/1", "1", receiver);
    // The first is answered (its task posted) once the worker has taken the second.
    ASSERT_TRUE(stepUntil([&] { return script->transferCount() >= 1; }));
    script->setOpen(false);
    sendRequest("http://127.0.0.1:1/2", "2", receiver);
    // The worker is held by request 2, so this one can only queue, and the transfer count stops at
    // 2.
    sendRequest("http://127.0.0.1:1/3", "3", receiver);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (script->transferCount() < 2 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(script->transferCount(), 2u);
    // stepUntil may or may not have run the frame that delivers the first answer. Either way the
    // number must not change after destruction: 1 if it was delivered, 0 if its task was still
    // waiting.
    const bool firstDelivered = !receiver->received.empty();
    // The held transfer cannot end by itself, so destruction uses up this whole wait before it
    // aborts.
    HttpClient::getInstance()->setShutdownWaitMs(20);
    HttpClient::destroyInstance();  // aborts the held transfer, drops the rest
    EXPECT_EQ(script->cancelledCount(), 1u);
    for (int i = 0; i < 4; ++i) engine::Director::getInstance()->stepFrame(1.0f / 64);
    EXPECT_EQ(receiver->received.size(), firstDelivered ? 1u : 0u);
    EXPECT_EQ(CountedRequest::alive, 0);
    EXPECT_EQ(receiver->getReferenceCount(), 1u);
}

TEST_F(HttpWorker, DirectorResetStopsTheClientToo) {
    script->setOpen(false);
    sendRequest("http://127.0.0.1:1/1", "1", receiver);
    HttpClient::getInstance()->setShutdownWaitMs(0);
    engine::Director::getInstance()->reset();
    EXPECT_EQ(CountedRequest::alive, 0);
    EXPECT_EQ(receiver->getReferenceCount(), 1u);
    // A fresh client works after the reset.
    auto script2 = std::make_shared<HttpScript>();
    // The reset took the old client and its transport with it, so the new client needs its own. It
    // gets a new script because the old one is still closed.
    HttpClient::getInstance()->setTransport(engine::makeScriptedTransport(script2));
    script2->push(200, "again");
    sendRequest("http://127.0.0.1:1/2", "2", receiver);
    ASSERT_TRUE(stepUntil([&] { return receiver->received.size() == 1; }));
    EXPECT_EQ(receiver->received[0].body, "again");
}

}  // namespace
