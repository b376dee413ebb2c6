// Every request the game sends, through the pipeline against the fake game server: its command,
// its stamping, whether the loading overlay covers it, and its reply reaching the callback. A
// request with a call site in the game goes through that call site, so the overlay seen is the
// one the call site asks for. The same table then runs against the dev game server: each of its
// replies parses as the row's response type.

#include <google/protobuf/descriptor.h>
#include <google/protobuf/reflection.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/actions/ActionInstant.h"
#include "engine/base/Director.h"
#include "engine/base/UserDefault.h"
#include "lobby/GashaSelectBox.h"
#include "lobby/PopupManager.h"
#include "lobby/PopupSendHeart.h"
#include "net/RetainedRef.h"
#include "net/SendZoltPacket.h"
#include "network/TarvoPacket.h"
#include "play/GameLogic.h"
#include "protocol_zolt/packet.pb.h"
#include "shell/Tutorial.h"
#include "shell/UserInfo.h"
#include "support/game/DevServerHarness.h"
#include "support/game/NetHarness.h"

namespace zolt::test {
namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

// Sets every required field that is not set to its default, nested messages included, so the
// message parses on the other side.
void FillRequired(Message* m) {
    const auto* d = m->GetDescriptor();
    const auto* r = m->GetReflection();
    for (int i = 0; i < d->field_count(); ++i) {
        const FieldDescriptor* f = d->field(i);
        if (!f->is_required()) continue;
        switch (f->cpp_type()) {
            case FieldDescriptor::CPPTYPE_MESSAGE:
                FillRequired(r->MutableMessage(m, f));
                break;
            case FieldDescriptor::CPPTYPE_INT32:
                r->SetInt32(m, f, r->GetInt32(*m, f));
                break;
            case FieldDescriptor::CPPTYPE_INT64:
                r->SetInt64(m, f, r->GetInt64(*m, f));
                break;
            case FieldDescriptor::CPPTYPE_UINT32:
                r->SetUInt32(m, f, r->GetUInt32(*m, f));
                break;
            case FieldDescriptor::CPPTYPE_UINT64:
                r->SetUInt64(m, f, r->GetUInt64(*m, f));
                break;
            case FieldDescriptor::CPPTYPE_BOOL:
                r->SetBool(m, f, r->GetBool(*m, f));
                break;
            case FieldDescriptor::CPPTYPE_ENUM:
                r->SetEnum(m, f, r->GetEnum(*m, f));
                break;
            case FieldDescriptor::CPPTYPE_STRING:
                r->SetString(m, f, r->GetString(*m, f));
                break;
            default:
                r->SetDouble(m, f, 0);
                break;
        }
    }
}

struct Row {
    const char* name;
    uint16_t command;
    uint16_t replyCommand;
    bool overlay;
    // Sends the row's request with a callback that counts into *calls and records whether the
    // overlay was gone by then into *overlayGone.
    std::function<void(int* calls, bool* overlayGone)> send;
    std::function<gameserver::ServerReply()> reply;
    uint16_t responseCommand;  // the command the response message names for itself
    // Checks the body the call site wrote (rows with a call site).
    std::function<void(const gameserver::RecordedRequest&)> check;
    // For call sites without a completion of their own: whether the reply has been handled.
    std::function<bool()> handled;
    // Whether a reply body parses as the row's response type.
    std::function<bool(const std::string&)> parses;
    // Lets go of what the call site kept for the checks.
    std::function<void()> release;
};

template <class Resp>
bool ParsesAs(const std::string& body) {
    Resp response;
    return response.ParseFromString(body);
}

// Sets a request's "uid" field, where it has one, to the model's player.
void SetPlayerUid(Message* m) {
    const FieldDescriptor* f = m->GetDescriptor()->FindFieldByName("uid");
    if (f && f->cpp_type() == FieldDescriptor::CPPTYPE_INT64 && !f->is_repeated())
        m->GetReflection()->SetInt64(m, f, UserInfo::instance()->uid());
}

const char kToken[20] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 9, 8, 7, 6, 5, 4, 3, 2, 1, 9, 8};
constexpr int64_t kPlayerUid = 4242;
constexpr int kStoredGasha = 3;

engine::CallFunc* Counting(int* calls, bool* overlayGone) {
    return engine::CallFunc::create([calls, overlayGone] {
        ++*calls;
        *overlayGone = PacketReceiverNode::instance()->overlay() == nullptr;
    });
}

template <class Req>
Req Body(const gameserver::RecordedRequest& request) {
    Req body;
    EXPECT_TRUE(request.ParseBody(body));
    return body;
}

// A request sent by its call site in the game; `call` sends it with a completion that counts.
template <class Resp>
Row Site(const char* name, uint16_t command, uint16_t replyCommand, bool overlay,
         std::function<void(int*, bool*)> call, std::function<Resp()> reply,
         std::function<void(const gameserver::RecordedRequest&)> check) {
    Row row{name,
            command,
            replyCommand,
            overlay,
            std::move(call),
            nullptr,
            static_cast<uint16_t>(Resp().command()),
            std::move(check),
            nullptr,
            &ParsesAs<Resp>,
            nullptr};
    row.reply = [reply] { return gameserver::ServerReply::Message(reply()); };
    return row;
}

// The login reply: the player's records and the token the table expects.
bp::PmBasicInfo ConnectReply() {
    bp::PmBasicInfo reply;
    FillRequired(&reply);
    reply.set_success(true);
    reply.set_secure_token(std::string(kToken, sizeof(kToken)));
    bi::BasicInfo* info = reply.mutable_basic_info();
    FillRequired(info);
    FillRequired(info->mutable_user_info());
    info->mutable_user_info()->set_uid(kPlayerUid);
    FillRequired(info->mutable_game_info());
    info->mutable_game_info()->set_money(1000);
    info->mutable_game_info()->set_heart(5);
    return reply;
}

Row ConnectSite(const std::string& user, const std::string& password) {
    return Site<bp::PmBasicInfo>(
        "connect", 0, 2, false,
        [user, password](int* calls, bool* overlayGone) {
            UserInfo::instance()->LoadingUserInfo(user.c_str(), password.c_str(), nullptr,
                                                  Counting(calls, overlayGone), 0);
        },
        ConnectReply,
        [user, password](const gameserver::RecordedRequest& request) {
            const auto body = Body<bp::PmRequestConnect>(request);
            EXPECT_EQ(body.user_id(), user);
            EXPECT_EQ(body.password(), password);
            EXPECT_EQ(body.pg_type(), bi::kChannelUC);
            EXPECT_EQ(body.login_type(), bi::kChannelUC);
            EXPECT_EQ(body.device_type(), bi::kDeviceAndroid);
        });
}

Row RankingSite() {
    return Site<bp::PmResponseRanking>(
        "ranking", 5, 6, false,
        [](int* calls, bool* overlayGone) {
            UserInfo::instance()->RefreshRankingInfo(Counting(calls, overlayGone));
        },
        [] {
            bp::PmResponseRanking r;
            FillRequired(&r);
            return r;
        },
        [](const gameserver::RecordedRequest& request) {
            const auto body = Body<bp::PmRequestRanking>(request);
            EXPECT_EQ(body.uid(), kPlayerUid);
            EXPECT_EQ(body.ranking_version(), -1);  // no ranking held yet
        });
}

Row GameStartSite() {
    return Site<bp::PmResponseGameStart>(
        "game start", 3, 4, false,
        [](int* calls, bool* overlayGone) {
            engine::UserDefault::getInstance()->setIntegerForKey("selected_gasha", kStoredGasha);
            UserInfo::instance()->CheckHeartForStart(nullptr, Counting(calls, overlayGone), nullptr);
        },
        [] {
            bp::PmResponseGameStart r;
            FillRequired(&r);
            return r;
        },
        [](const gameserver::RecordedRequest& request) {
            const auto body = Body<bp::PmRequestGameStart>(request);
            EXPECT_EQ(body.uid(), kPlayerUid);
            EXPECT_EQ(body.gasha_option(), kStoredGasha);  // as stored before the start resets it
            EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("selected_gasha", -1), 0);
        });
}

// The gasha box's draw request, from a box in the running scene.
Row GashaSite() {
    static RetainedRef<GashaSelectBox> box;
    Row row = Site<bp::PmResponseGashaSelect>(
        "gasha", 28, 29, true,
        [](int*, bool*) {
            Tutorial::instance()->saveState(4, 27);  // during the tutorial the box sends nothing
            box = RetainedRef<GashaSelectBox>(GashaSelectBox::create());
            engine::Director::getInstance()->getRunningScene()->addChild(box.get());
            box->ServerGashaRequest();
        },
        [] {
            bp::PmResponseGashaSelect r;
            FillRequired(&r);
            r.mutable_gasha_result()->set_game_item_type(bi::kGameItemShield);
            return r;
        },
        [](const gameserver::RecordedRequest& request) {
            const auto body = Body<bp::PmRequestGashaSelect>(request);
            EXPECT_EQ(body.uid(), kPlayerUid);
            EXPECT_EQ(body.game_id(), bi::kLomariZolt);
            EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("selected_gasha"),
                      bi::kGameItemShield);
            box = RetainedRef<GashaSelectBox>();
        });
    row.handled = [] { return box && box->answered(); };
    row.release = [] { box = RetainedRef<GashaSelectBox>(); };
    return row;
}

// The heart popup's Yes for a weekly-league friend.
Row HeartSendSite() {
    Row row = Site<bp::PmResponseHeartSendv1>(
        "heart send", 64, 65, false,
        [](int*, bool*) {
            PopupSendHeart* popup = PopupSendHeart::create();
            popup->set_fuid(2001);
            popup->set_friend_type(2);
            engine::Director::getInstance()->getRunningScene()->addChild(popup);
            popup->YesButtonClick(nullptr);
        },
        [] {
            bp::PmResponseHeartSendv1 r;
            FillRequired(&r);
            return r;
        },
        [](const gameserver::RecordedRequest& request) {
            const auto body = Body<bp::PmRequestHeartSendv1>(request);
            EXPECT_EQ(body.uid(), kPlayerUid);
            EXPECT_EQ(body.fuid(), 2001);
            EXPECT_EQ(body.type(), 1);
            EXPECT_EQ(body.friend_type(), bp::PmRequestHeartSendv1::kWeeklyLeague);
        });
    row.handled = [] { return PacketReceiverNode::instance()->PendingCount() == 0; };
    return row;
}

Row NoticeListSite() {
    return Site<bp::PmResponseNoticeList>(
        "notice list", 16, 17, false,
        [](int* calls, bool* overlayGone) {
            PopupManager::instance()->RequestNoticeList(nullptr, Counting(calls, overlayGone));
        },
        [] {
            bp::PmResponseNoticeList r;
            FillRequired(&r);
            return r;
        },
        [](const gameserver::RecordedRequest& request) {
            EXPECT_EQ(Body<bp::PmRequestNoticeList>(request).uid(), kPlayerUid);
        });
}

template <class Req, class Resp>
Row Zolt(const char* name, uint16_t command, uint16_t replyCommand, bool overlay) {
    Row row{
        name,    command, replyCommand,    overlay, nullptr, nullptr, static_cast<uint16_t>(Resp().command()),
        nullptr, nullptr, &ParsesAs<Resp>, nullptr};
    row.send = [overlay](int* calls, bool* overlayGone) {
        Req request;
        FillRequired(&request);
        SetPlayerUid(&request);
        SendZoltPacket<Resp>(
            request,
            [calls, overlayGone](Resp&) {
                ++*calls;
                *overlayGone = PacketReceiverNode::instance()->overlay() == nullptr;
            },
            !overlay);
    };
    row.reply = [] {
        Resp response;
        FillRequired(&response);
        return gameserver::ServerReply::Message(response);
    };
    return row;
}

// The connect row logs in with these credentials.
std::vector<Row> Catalogue(const std::string& user = "someone", const std::string& password = "secret") {
    return {
        Zolt<bp::PmRequestUserInfoUpdate, bp::PmResponseUserInfoUpdate>("user info update", 52, 53, false),
        NoticeListSite(),
        GashaSite(),
        Zolt<bp::PmRequestGameHeartPurchase, bp::PmResponseGameHeartPurchase>("heart purchase", 14, 15, true),
        Zolt<bp::PmRequestSendPrideMessage, bp::PmResponseSendPrideMessage>("pride share", 38, 39, true),
        Zolt<bp::PmRequestAccountMigration, bp::PmResponseAccountMigration>("migration", 60, 61, false),
        Zolt<bp::PmRequestGmCommand, bp::PmResponseGmCommand>("gm command", 8, 9, true),
        Zolt<bp::PmRequestMessageUse, bp::PmResponseMessageUse>("message use", 32, 33, true),
        Zolt<bp::PmRequestEnergyMessageList, bp::PmResponseEnergyMessageList>("energy list", 34, 35, false),
        Zolt<bp::PmRequestGameFinished, bp::PmResponseGameFinished>("game finished", 1, 7, false),
        Zolt<bp::PmRequestSendPrideMessage, bp::PmResponseSendPrideMessage>("pride rank-up", 38, 39, false),
        Zolt<bp::PmRequestGameGoldPurchaseSync, bp::PmResponseGameGoldPurchaseSync>("gold sync", 50, 51,
                                                                                    true),
        HeartSendSite(),
        Zolt<bp::PmRequestLastWeek, bp::PmResponseLastWeek>("last week", 48, 49, true),
        ConnectSite(user, password),
        GameStartSite(),
        RankingSite(),
        Zolt<bp::PmRequestGameMoneyPurchase, bp::PmResponseGameMoneyPurchase>("money purchase", 12, 13, true),
        Zolt<bp::PmRequestSyncFriends, bp::PmResponseSyncFriends>("sync friends", 56, 55, false),
        Zolt<bp::PmRequestAddFriendByUID, bp::PmResponseAddFriendByUID>("add by uid", 62, 63, true),
        Zolt<bp::PmRequestAddFriendByID, bp::PmResponseAddFriendByID>("add by id", 42, 43, true),
        Zolt<bp::PmRequestInviteSend, bp::PmResponseInviteSend>("invite", 58, 59, false),
    };
}

class CatalogueTest : public NetHarness {};

TEST_F(CatalogueTest, EveryRequestTravelsWithItsCommandStampingOverlayAndReply) {
    UserInfo::instance()->SetToken(kToken, sizeof(kToken));
    UserInfo::instance()->set_next_sequence(10);
    // The notice list goes before the login here: the model has the uid the login will bring.
    setPlayerUid(kPlayerUid);
    GameLogic::instance()->SetTotalItemPrice(0);
    const std::array<uint8_t, 20> zero{};
    uint32_t expectedSequence = 10;
    int64_t expectedUid = -1;  // the header's uid until a connect reply names the player

    std::vector<Row> rows = Catalogue();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        server.On(row.command, row.reply());
        int calls = 0;
        bool overlayGone = false;
        const size_t before = server.request_count();
        row.send(&calls, &overlayGone);
        EXPECT_EQ(node()->overlay() != nullptr, row.overlay);
        if (row.handled) {
            ASSERT_TRUE(stepUntil([&] { return server.request_count() > before && row.handled(); }));
            EXPECT_EQ(node()->overlay(), nullptr);
        } else {
            ASSERT_TRUE(stepUntil([&] { return calls == 1 && server.request_count() > before; }));
            EXPECT_TRUE(overlayGone);
        }
        const gameserver::RecordedRequest request = server.requests()[before];
        if (row.check) row.check(request);
        EXPECT_EQ(request.header.uid, expectedUid);
        EXPECT_EQ(request.header.type, 0);
        EXPECT_EQ(request.header.command, row.command);
        EXPECT_EQ(row.responseCommand, row.replyCommand);
        if (row.command == 0) {
            expectedSequence = 0;
            EXPECT_EQ(request.header.token, zero);
        } else {
            EXPECT_EQ(std::memcmp(request.header.token.data(), kToken, 20), 0);
        }
        EXPECT_EQ(request.header.sequence, expectedSequence);
        ++expectedSequence;
        if (row.command == 0) {
            ASSERT_TRUE(stepUntil([&] { return CSingleton<MobileNetwork>::Get()->uid() == kPlayerUid; }));
            expectedUid = kPlayerUid;
        }
    }
    // The game start's reply has no completion of its own: wait until nothing is pending.
    ASSERT_TRUE(stepUntil([&] { return node()->PendingCount() == 0; }));

    // A re-send after the connect carries the player's uid and the token.
    {
        const size_t before = server.request_count();
        server.FaultNext(1, gameserver::ServerReply::Close());
        int calls = 0;
        bool overlayGone = false;
        UserInfo::instance()->RefreshRankingInfo(Counting(&calls, &overlayGone));
        ASSERT_TRUE(stepUntil([&] { return calls == 1; }));
        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), before + 2);
        EXPECT_FALSE(requests[before].is_resend());
        ASSERT_TRUE(requests[before + 1].is_resend());
        EXPECT_EQ(requests[before + 1].header.uid, kPlayerUid);
        EXPECT_EQ(std::memcmp(requests[before + 1].header.token.data(), kToken, 20), 0);
        ++expectedSequence;
    }

    // Sign-up goes through its own sender: always the overlay, sequence 0 and no token, and the
    // counter is left alone.
    bp::PmRequestSignup signup;
    FillRequired(&signup);
    bp::PmResponseSignup signupReply;
    signupReply.set_signup_result(1);
    server.On(36, gameserver::ServerReply::Message(signupReply));
    int calls = 0;
    SendTarvoPacket<bp::PmResponseSignup>(signup,
                                          [&](bp::PmResponseSignup& r) { calls += r.signup_result(); });
    EXPECT_NE(node()->overlay(), nullptr);
    ASSERT_TRUE(stepUntil([&] { return calls == 1; }));
    EXPECT_EQ(node()->overlay(), nullptr);
    const auto last = server.requests().back();
    EXPECT_EQ(last.header.command, 36);
    EXPECT_EQ(last.header.sequence, 0u);
    EXPECT_EQ(last.header.token, zero);
    EXPECT_EQ(UserInfo::instance()->IncSequence(), expectedSequence);
}

// The same call sites against the dev game server, one test a row, each after a login through
// the connect row. A row passes when its reply reached the handler (the pipeline parses it as the
// row's type first) and, for a request of the session, the reply the server kept for a re-send
// carries the row's reply command and parses as that type.
constexpr char kDevUser[] = "zolt_dev";
constexpr char kDevPassword[] = "zolt-dev-pass";

class CatalogueDevServerTest : public DevServerHarness, public ::testing::WithParamInterface<size_t> {
protected:
    // The dev server's record lines of the command, for failure messages.
    std::string recordOf(uint16_t command) {
        std::string out;
        const std::string key = "{\"command\":" + std::to_string(command) + ",";
        for (const std::string& line : devRecords())
            if (line.rfind(key, 0) == 0) out += "\n  " + line;
        return out.empty() ? " (no record line)" : out;
    }
    // Sends the row and steps until its reply is handled and nothing is left to run, or the
    // network-error screen shows; the message names the failure.
    ::testing::AssertionResult answered(const Row& row) {
        int calls = 0;
        bool overlayGone = false;
        const size_t before = devRecordsOf(row.command);
        row.send(&calls, &overlayGone);
        // Some completions run at the send (the game start's): the server must have seen it too.
        const bool done = stepUntil(
            [&] {
                return runningTag() == SCENE_NETWORK_ERROR ||
                       (devRecordsOf(row.command) > before && (row.handled ? row.handled() : calls == 1) &&
                        node()->PendingCount() == 0);
            },
            20000);
        if (row.release) row.release();
        if (runningTag() == SCENE_NETWORK_ERROR)
            return ::testing::AssertionFailure()
                   << "the dev server does not answer command " << row.command << " (" << row.name
                   << "): the client gave up on it" << recordOf(row.command);
        if (!done)
            return ::testing::AssertionFailure() << "no reply to command " << row.command << " (" << row.name
                                                 << ") reached its handler" << recordOf(row.command);
        return ::testing::AssertionSuccess();
    }
};

TEST_P(CatalogueDevServerTest, TheRowsReplyParsesAsItsType) {
    const std::vector<Row> rows = Catalogue(kDevUser, kDevPassword);
    ASSERT_LT(GetParam(), rows.size());
    const Row& row = rows[GetParam()];
    GameLogic::instance()->SetTotalItemPrice(0);
    for (const Row& connect : rows)
        if (connect.command == pt::REQUEST_CONNECT) {
            ASSERT_TRUE(answered(connect));
        }
    ASSERT_TRUE(UserInfo::instance()->loginState());
    const int64_t uid = UserInfo::instance()->uid();
    ASSERT_GE(uid, 1000);
    if (row.command == pt::REQUEST_CONNECT) return;

    ASSERT_TRUE(answered(row));
    // Connect and migration carry no token: the server keeps no reply of theirs.
    if (row.command == pt::REQUEST_ACCOUNT_MIGRATION) return;
    std::string kept;
    dev().WithState([&](devserver::DevState& s) {
        devserver::Session session;
        if (s.FindSession(uid, &session)) kept = session.last_reply;
    });
    ASSERT_GE(kept.size(), static_cast<size_t>(TarvoPacket::kHeaderSize)) << row.name;
    EXPECT_EQ(TarvoPacket::Read16(reinterpret_cast<const u8*>(kept.data()) + TarvoPacket::kCommandOffset),
              row.replyCommand);
    EXPECT_TRUE(row.parses(kept.substr(TarvoPacket::kHeaderSize))) << row.name;
    // One sender takes the requests in order: once a later request's reply has been handled, so
    // has the row's, and none is left in flight.
    const auto& ranking =
        *std::find_if(rows.begin(), rows.end(), [](const Row& r) { return r.command == 5; });
    EXPECT_TRUE(answered(ranking));
}

INSTANTIATE_TEST_SUITE_P(Rows, CatalogueDevServerTest, ::testing::Range<size_t>(0, Catalogue().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             std::string name = Catalogue()[info.param].name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// Sign-up through its own sender: a new id is taken and the reply parses.
TEST_F(DevServerHarness, SignupReplyFromTheDevServerParses) {
    bp::PmRequestSignup signup;
    FillRequired(&signup);
    signup.set_user_id("catalogue_new");
    signup.set_password("catalogue-pass");
    int result = 0;
    SendTarvoPacket<bp::PmResponseSignup>(signup,
                                          [&](bp::PmResponseSignup& r) { result = r.signup_result(); });
    ASSERT_TRUE(stepUntil([&] { return result != 0 || runningTag() == SCENE_NETWORK_ERROR; }));
    EXPECT_EQ(result, 1);
}

}  // namespace
}  // namespace zolt::test
