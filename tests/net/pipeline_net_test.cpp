// The request pipeline against the fake game server: stamping, the loading overlay, re-sends,
// the error path and replies that outlive their screens.

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/nodes/Layer.h"
#include "net/RetainedRef.h"
#include "net/SendZoltPacket.h"
#include "protocol_zolt/packet.pb.h"
#include "shell/EnvSoundNode.h"
#include "shell/LoggerNode.h"
#include "shell/UserInfo.h"
#include "support/game/NetHarness.h"
#include "widgets/KeyBackClickExit.h"
#include "widgets/SwitchLayer.h"

namespace zolt::test {
namespace {

using gameserver::ServerReply;

bp::PmRequestRanking RankingRequest() {
    bp::PmRequestRanking r;
    r.set_game_id(bi::kLomariZolt);
    r.set_uid(7);
    r.set_ranking_version(-1);
    return r;
}

// The version is the tests' marker: it ends up in the caller's variable, so it tells both that a
// reply came and which one.
bp::PmResponseRanking RankingReply(int version) {
    bp::PmResponseRanking r;
    r.set_version(version);
    r.set_weekly_version(0);
    return r;
}

// A screen that counts its replies and knows when it is freed.
class CountingLayer : public engine::Layer {
public:
    // The layer belongs to the auto-release pool on return, so a caller that wants it past the
    // next frame must add it to a scene or retain it. The flag must outlive the layer, as the
    // destructor writes to it.
    static CountingLayer* create(bool* freed) {
        auto* l = new CountingLayer();
        l->init();
        l->freed_ = freed;
        l->autorelease();
        return l;
    }
    ~CountingLayer() override {
        if (freed_) *freed_ = true;
    }
    int replies = 0;

private:
    bool* freed_ = nullptr;
};

class PipelineTest : public NetHarness {
protected:
    void SetUp() override {
        NetHarness::SetUp();
        // No byte is zero, so a stamped token cannot be confused with the zeroed field of connect
        // and sign-up.
        const char token[20] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
        UserInfo::instance()->SetToken(token, sizeof(token));
        // The answer unless a test calls On again for the same command.
        server.On(pt::REQUEST_RANKING, ServerReply::Message(RankingReply(1)));
    }
    // Sends one ranking request; the reply's version lands in *version.
    void SendRanking(int* version, bool silent = true) {
        // The callback keeps only the pointer, so *version must live until the reply has come.
        // With the default answer it turns from 0 to 1.
        bp::PmRequestRanking r = RankingRequest();
        SendZoltPacket<bp::PmResponseRanking>(r, [version](bp::PmResponseRanking& reply) { *version = reply.version(); },
                                              silent);
    }
};

TEST_F(PipelineTest, StampingRestartsAtConnectAndCarriesTheToken) {
    bp::PmBasicInfo refused;
    refused.set_success(false);
    refused.set_secure_token("");
    server.On(pt::REQUEST_CONNECT, ServerReply::Message(refused));
    bp::PmResponseSignup signedUp;
    signedUp.set_signup_result(1);
    server.On(pt::REQUEST_SIGN_UP, ServerReply::Message(signedUp));
    int done = 0;
    bp::PmRequestConnect connect;
    connect.set_game_id(bi::kLomariZolt);
    connect.set_user_id("someone");
    SendZoltPacket<bp::PmBasicInfo>(connect, [&](bp::PmBasicInfo&) { ++done; }, true);
    int v1 = 0, v2 = 0;
    SendRanking(&v1);
    SendRanking(&v2);
    bp::PmRequestSignup signup;
    signup.set_game_id(bi::kLomariZolt);
    signup.set_phone_number("1");
    signup.set_user_id("u");
    signup.set_password("p");
    signup.set_name("n");
    SendTarvoPacket<bp::PmResponseSignup>(signup, [&](bp::PmResponseSignup&) { ++done; });
    ASSERT_TRUE(server.RunUntil([&] { return server.request_count() == 4; }));
    ASSERT_TRUE(stepUntil([&] { return done == 2 && v2 == 1; }));

    // Set between the two connects, so only the last header shows 77; the four before it carry -1.
    CSingleton<MobileNetwork>::Get()->set_uid(77);
    SendZoltPacket<bp::PmBasicInfo>(connect, [&](bp::PmBasicInfo&) { ++done; }, true);
    ASSERT_TRUE(server.RunUntil([&] { return server.request_count() == 5; }));

    const auto requests = server.requests();
    // One row per request in sending order: connect (0), ranking (5) twice, sign-up (36), connect.
    // Just the rankings take a sequence number and the token.
    struct Want {
        uint16_t command;
        uint32_t sequence;
        bool token;
        int64_t uid;
    } want[] = {{0, 0, false, -1}, {5, 1, true, -1}, {5, 2, true, -1}, {36, 0, false, -1}, {0, 0, false, 77}};
    ASSERT_EQ(requests.size(), 5u);
    const std::array<uint8_t, 20> zero{};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const auto& h = requests[i].header;
        EXPECT_EQ(h.type, 0);
        EXPECT_EQ(h.command, want[i].command);
        EXPECT_EQ(h.sequence, want[i].sequence);
        EXPECT_EQ(h.uid, want[i].uid);
        // The size field counts the 53 header bytes as well as the body.
        EXPECT_EQ(h.size, 53 + requests[i].body.size());
        if (want[i].token)
            EXPECT_EQ(std::memcmp(h.token.data(), UserInfo::instance()->GetToken(), 20), 0);
        else
            EXPECT_EQ(h.token, zero);
    }
    // The second connect restarted the counter; sign-up never touched it.
    EXPECT_EQ(UserInfo::instance()->IncSequence(), 1u);
}

TEST_F(PipelineTest, OverlayCoversNonSilentRequestsOnlyAndGoesBeforeTheCallback) {
    server.On(pt::REQUEST_RANKING, ServerReply::Message(RankingReply(1)).After(100));
    int silent = 0;
    SendRanking(&silent, true);
    EXPECT_EQ(node()->overlay(), nullptr);
    EXPECT_TRUE(node()->getChildren().empty());

    bool overlayGoneFirst = false;
    int replies = 0;
    auto send = [&] {
        bp::PmRequestRanking r = RankingRequest();
        SendZoltPacket<bp::PmResponseRanking>(r, [&](bp::PmResponseRanking&) {
            // Only the first reply is judged. The second request has not completed then, so this
            // also shows that the overlay goes with the first completion and not the last.
            if (replies++ == 0) overlayGoneFirst = node()->overlay() == nullptr;
        }, false);
    };
    send();
    SwitchLayer* overlay = node()->overlay();
    ASSERT_NE(overlay, nullptr);
    send();  // shares it
    EXPECT_EQ(node()->overlay(), overlay);
    EXPECT_EQ(node()->getChildren().size(), 1u);
    ASSERT_TRUE(stepUntil([&] { return silent == 1; }));
    // The silent completion left the other requests' overlay alone.
    EXPECT_TRUE(replies > 0 || node()->overlay() == overlay);
    ASSERT_TRUE(stepUntil([&] { return replies == 2; }));
    EXPECT_TRUE(overlayGoneFirst);
    EXPECT_EQ(node()->overlay(), nullptr);
    EXPECT_TRUE(node()->getChildren().empty());
}

TEST_F(PipelineTest, FailedReceivesAreResentUpToTwentyTimes) {
    for (int closes : {1, 20}) {
        SCOPED_TRACE(closes);
        const size_t before = server.request_count();
        // Each of the next requests is closed without a reply, then the normal answer returns.
        // With 20 that makes 21 requests: the original and twenty re-sends, the last of them
        // answered.
        server.FaultNext(closes, ServerReply::Close());
        int version = 0;
        SendRanking(&version);
        ASSERT_TRUE(stepUntil([&] { return version == 1; }));
        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), before + closes + 1);
        // Starts one past the original, which has the body. A re-send is a bare 53-byte header
        // with sequence 0 and the token.
        for (size_t i = before + 1; i < requests.size(); ++i) {
            EXPECT_TRUE(requests[i].is_resend());
            EXPECT_EQ(requests[i].header.size, 53u);
            EXPECT_EQ(requests[i].header.sequence, 0u);
            EXPECT_EQ(std::memcmp(requests[i].header.token.data(), UserInfo::instance()->GetToken(), 20), 0);
        }
        EXPECT_EQ(runningTag(), SCENE_RANKING);
    }
}

TEST_F(PipelineTest, TheTwentyFirstFailureEndsInTheErrorSceneAndFreesEverything) {
    using Closure = ZoltReplyClosure<bp::PmResponseRanking, std::function<void(bp::PmResponseRanking&)>>;
    // The pool is a singleton per closure type, so the alias has to name the exact type that
    // SendZoltPacket builds. That is why the callback below is a std::function: passing the lambda
    // itself would draw from another pool and the counts would not move.
    auto* pool = CSingleton<DovraMobileNetworkRequest_Func<Closure>::Pool>::Get();
    const size_t freeBefore = pool->GetFreeCount();
    bool freed = false;
    int replies = 0;
    {
        // The scope ends the test's own references to the screen, in retained and callback, so
        // afterwards just the auto-release pool and the request can keep it alive.
        CountingLayer* screen = CountingLayer::create(&freed);
        const RetainedRef<CountingLayer> retained(screen);
        server.FaultNext(21, ServerReply::Close());
        bp::PmRequestRanking r = RankingRequest();
        const std::function<void(bp::PmResponseRanking&)> callback = [retained, &replies](bp::PmResponseRanking&) {
            ++replies;
            ++retained->replies;
        };
        SendZoltPacket<bp::PmResponseRanking>(r, callback, true);
        EXPECT_EQ(pool->GetFreeCount(), freeBefore - 1);
    }
    step();  // the auto-release pool lets go of the screen; the request still holds it
    EXPECT_FALSE(freed);
    // Giving up destroys the request with its closure, which drops the last reference to the
    // screen and returns the block to the pool.
    ASSERT_TRUE(stepUntil([&] { return runningTag() == SCENE_NETWORK_ERROR; }));
    EXPECT_EQ(server.request_count(), 21u);
    EXPECT_EQ(replies, 0);
    EXPECT_TRUE(freed);
    EXPECT_EQ(pool->GetFreeCount(), freeBefore);
}

TEST_F(PipelineTest, AResendGoesBeforeARequestQueuedBehindIt) {
    server.FaultNext(1, ServerReply::Close());
    int first = 0, second = 0;
    SendRanking(&first);
    bp::PmRequestGameStart start;
    start.set_game_id(bi::kLomariZolt);
    start.set_uid(7);
    start.set_option(0);
    start.set_gasha_option(0);
    bp::PmResponseGameStart startReply;
    startReply.set_uid(7);
    startReply.set_can_start(true);
    server.On(pt::REQUEST_GAME_START, ServerReply::Message(startReply));
    SendZoltPacket<bp::PmResponseGameStart>(start, [&](bp::PmResponseGameStart&) { second = 1; }, true);
    ASSERT_TRUE(stepUntil([&] { return first == 1 && second == 1; }));
    // Ranking, its re-send, game start. A re-send put at the end of the queue would swap the last
    // two.
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].header.command, pt::REQUEST_RANKING);
    EXPECT_TRUE(requests[1].is_resend());
    EXPECT_EQ(requests[2].header.command, pt::REQUEST_GAME_START);
}

TEST_F(PipelineTest, RefusedConnectGoesToTheErrorSceneWithoutResend) {
    ASSERT_TRUE(server.SetRefusing(true));
    int version = 0;
    SendRanking(&version);
    ASSERT_TRUE(stepUntil([&] { return runningTag() == SCENE_NETWORK_ERROR; }));
    EXPECT_EQ(server.request_count(), 0u);
    EXPECT_EQ(version, 0);
    // The error scene: ambient sound, the exit question's back key and the log uploader, but
    // not the network node.
    engine::Scene* error = director()->getRunningScene();
    EXPECT_EQ(findAll<EnvSoundNode>(error).size(), 1u);
    EXPECT_EQ(findAll<KeyBackClickExit>(error).size(), 1u);
    EXPECT_EQ(findAll<LoggerNode>(error).size(), 1u);
    EXPECT_NE(node()->getParent(), error);
    // The error scene does not carry the node: later completions are not run.
    ASSERT_TRUE(server.SetRefusing(false));
    SendRanking(&version);
    // The server answers this one, and thirty frames give the completion every chance to run. A
    // version still at 0 shows that it is not run without the node in the scene.
    ASSERT_TRUE(server.RunUntil([&] { return server.request_count() == 1; }));
    step(30);
    EXPECT_EQ(version, 0);
}

TEST_F(PipelineTest, UnparsableRepliesCallNothingAndSignupEndsInTheErrorScene) {
    // Each byte has the varint continuation bit set, so the first field tag never ends and the
    // parse fails.
    server.On(pt::REQUEST_RANKING, ServerReply::Body(pt::RESPONSE_RANKING, {0xFF, 0xFF, 0xFF}));
    int version = 0;
    // Sent with the overlay, because the callback will not run: the overlay going away is the sign
    // that the completion was handled.
    SendRanking(&version, false);
    ASSERT_TRUE(stepUntil([&] { return node()->overlay() == nullptr; }));
    step(3);
    EXPECT_EQ(version, 0);
    EXPECT_EQ(runningTag(), SCENE_RANKING);

    // Sign-up goes through SendTarvoPacket, where the same kind of broken body leads to the error
    // scene instead of being dropped.
    server.On(pt::REQUEST_SIGN_UP, ServerReply::Body(pt::RESPONSE_SIGN_UP, {0xFF, 0xFF}));
    bp::PmRequestSignup signup;
    signup.set_game_id(bi::kLomariZolt);
    signup.set_phone_number("1");
    signup.set_user_id("u");
    signup.set_password("p");
    signup.set_name("n");
    bool called = false;
    SendTarvoPacket<bp::PmResponseSignup>(signup, [&](bp::PmResponseSignup&) { called = true; });
    ASSERT_TRUE(stepUntil([&] { return runningTag() == SCENE_NETWORK_ERROR; }));
    EXPECT_FALSE(called);
}

TEST_F(PipelineTest, AReplyOfAnotherCommandIsLoggedAndStillParsed) {
    // A valid ranking body under the game start's reply command. The body is parsed by the type
    // the caller asked for, so version 9 still arrives; the numbers in the log are 4 for game
    // start and 6 for ranking.
    const std::string body = RankingReply(9).SerializeAsString();
    server.On(pt::REQUEST_RANKING,
              ServerReply::Body(pt::RESPONSE_GAME_START, std::vector<uint8_t>(body.begin(), body.end())));
    int version = 0;
    SendRanking(&version);
    ASSERT_TRUE(stepUntil([&] { return version == 9; }));
    const std::string log = clientLog();
    EXPECT_NE(log.find("reply command 4 where 6 was expected"), std::string::npos) << log;
}

TEST_F(PipelineTest, ACompletionDuringASceneChangeRemovesTheRecreatedOverlay) {
    server.On(pt::REQUEST_RANKING, ServerReply::Message(RankingReply(1)).After(150));
    int version = 0;
    SendRanking(&version, false);
    SwitchLayer* first = node()->overlay();
    ASSERT_NE(first, nullptr);
    // Marks the overlay, so that the tip number found on the second one shows that it was carried
    // over.
    first->SetTipImg(3);
    SceneManager::instance()->ChangeScene(SCENE_GAME_READY);
    SwitchLayer* second = node()->overlay();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->getTipNum(), 3);
    ASSERT_TRUE(stepUntil([&] { return version == 1; }));
    EXPECT_EQ(runningTag(), SCENE_GAME_READY);
    EXPECT_EQ(node()->overlay(), nullptr);
    // The node has to move along, since completions are not run while it is outside the running
    // scene.
    EXPECT_EQ(node()->getParent(), director()->getRunningScene());
}

TEST_F(PipelineTest, AScreenReplacedInFlightGetsItsCallbackThenIsFreed) {
    server.On(pt::REQUEST_RANKING, ServerReply::Message(RankingReply(1)).After(100));
    bool freed = false;
    // -1 can only become 1 through the screen's own counter, so the callback must have reached a
    // live screen after its scene was gone.
    int replies = -1;
    {
        CountingLayer* screen = CountingLayer::create(&freed);
        director()->getRunningScene()->addChild(screen);
        const RetainedRef<CountingLayer> retained(screen);
        bp::PmRequestRanking r = RankingRequest();
        SendZoltPacket<bp::PmResponseRanking>(r, [retained, &replies](bp::PmResponseRanking&) {
            replies = ++retained->replies;
        }, true);
    }
    SceneManager::instance()->ChangeScene(SCENE_GAME_READY);
    step(2);
    EXPECT_FALSE(freed);  // the old scene is gone, the request keeps its screen
    ASSERT_TRUE(stepUntil([&] { return replies == 1; }));
    step();
    EXPECT_TRUE(freed);
}

TEST_F(PipelineTest, ASecondInitBindsLaterRequestsToTheNewAddress) {
    gameserver::FakeGameServer other;
    ASSERT_TRUE(other.Start());
    other.StartBackground();
    other.On(pt::REQUEST_RANKING, ServerReply::Message(RankingReply(2)));
    int a = 0, b = 0;
    // A request keeps the client it was sent with: this one is still answered by the first server
    // (version 1) although Init follows at once, and the next by the second (version 2).
    SendRanking(&a);
    CSingleton<MobileNetwork>::Get()->Init("127.0.0.1", other.port(), ZoltNetworkErrorCallbackFunc);
    SendRanking(&b);
    ASSERT_TRUE(stepUntil([&] { return a != 0 && b != 0; }));
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    other.StopBackground();
}

}  // namespace
}  // namespace zolt::test
