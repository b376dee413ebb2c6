/*
 * Runs a real DevServer on a temporary directory and talks to it over loopback sockets with the
 * game's own packets. A test builds a packet, Exchange() sends it on a fresh connection, and
 * ParseReply() checks the size field before the protobuf body is read. Login() keeps the uid,
 * token and sequence that later packets carry, so it comes before any request that needs a
 * session. Effects are then checked behind the protocol, in the state through WithState(), in the
 * JSON record and in the captured log lines.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <sstream>

#include "devserver/DevHandlers.h"
#include "devserver/DevServer.h"
#include "devserver/DevState.h"
#include "network/TarvoPacket.h"
#include "protocol_zolt/category.pb.h"
#include "protocol_zolt/info.pb.h"
#include "protocol_zolt/packet.pb.h"

namespace devserver {
namespace {

// The account the server seeds into a new state. Tests log in with it without signing up first.
constexpr char kUser[] = "zolt_dev";
constexpr char kPassword[] = "zolt-dev-pass";

// mkdtemp() overwrites the trailing X characters in place, so it needs a writable, null-terminated
// copy of the pattern and not the string itself.
std::string TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zolt_devtest_XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    return mkdtemp(buf.data());
}

// One request over its own connection, as the game sends it; the reply, or nothing when the
// server closed the connection without one.
std::optional<std::string> Exchange(uint16_t port, const std::string& packet) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
        close(fd);
        return std::nullopt;
    }
    // The server may already have closed its end. MSG_NOSIGNAL turns the resulting SIGPIPE, which
    // would kill the whole test process, into an ordinary error, and the missing reply then tells
    // the caller.
    send(fd, packet.data(), packet.size(), MSG_NOSIGNAL);
    // Nothing more comes: a request cut short ends at once, not at the server's time-out.
    shutdown(fd, SHUT_WR);
    std::string reply;
    char buf[4096];
    // Reads until the server closes, not until the size in the header is reached, so surplus bytes
    // show up in ParseReply(). A quiet stretch of five seconds or 1000 reads ends the loop as
    // well, so a stuck server cannot hang the test.
    for (int i = 0; i < 1000; ++i) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 5000) <= 0) break;
        const ssize_t n = recv(fd, buf, sizeof(buf), 0);
        if (n <= 0) break;
        reply.append(buf, static_cast<size_t>(n));
    }
    close(fd);
    if (reply.empty()) return std::nullopt;
    return reply;
}

// Wraps a message in a packet and copies it out as bytes, header included, then frees the
// allocated packet. An empty token leaves the token field as the packet was made. Otherwise only a
// pointer is passed on, so the string must hold a complete token, 20 bytes in these tests.
template <class Req>
std::string Request(const Req& req, int64_t uid, uint32_t sequence, const std::string& token) {
    TarvoPacket* p = MakeTarvoPacket(0, uid, req);
    p->set_sequence(sequence);
    if (!token.empty()) p->set_token(reinterpret_cast<const u8*>(token.data()));
    std::string out(reinterpret_cast<const char*>(p), p->size());
    FreeMemory(p);
    return out;
}

// Fails on no reply, on a reply shorter than the header, on a size field that differs from the
// bytes received, and on a body that does not parse. Parsing clears the message first, so a
// message can be reused for several replies without keeping fields from the last one.
template <class Resp>
bool ParseReply(const std::optional<std::string>& reply, Resp* out) {
    if (!reply || reply->size() < TarvoPacket::kHeaderSize) return false;
    const uint32_t size =
        TarvoPacket::Read32(reinterpret_cast<const u8*>(reply->data()) + TarvoPacket::kSizeOffset);
    if (size != reply->size()) return false;
    return out->ParseFromString(reply->substr(TarvoPacket::kHeaderSize));
}

// Each test gets its own directory and a freshly seeded server. The fixture also plays the client:
// it holds the uid, token and sequence of one session, so logging in as another account replaces
// the first one here.
class DevServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = TempDir();
        ASSERT_TRUE(Restart());
    }
    void TearDown() override {
        // The server goes first, since it keeps its state and record in the directory that is
        // removed next.
        server_.reset();
        std::filesystem::remove_all(dir_);
    }
    // Starts a new server on the same directory, which is how tests check what survives. The old
    // one is destroyed first, as both would use the same state and record paths. The client's
    // uid_, token_ and sequence_ are not touched.
    bool Restart() {
        server_.reset();
        server_ = std::make_unique<DevServer>();
        DevServerOptions o;
        o.statePath = dir_ + "/state.db";
        o.recordPath = dir_ + "/record.jsonl";
        o.workDir = dir_;
        o.ioTimeoutMs = 200;
        // The server reads its time from now_, so a test moves the clock by changing a number
        // instead of waiting.
        o.clock = [this] { return now_; };
        o.log = [this](const std::string& line) {
            std::lock_guard<std::mutex> lock(logsMutex_);
            logs_.push_back(line);
        };
        // Runs after the defaults are set, so it can override any of them. It stays in place for
        // every later Restart() of the same test.
        if (configure_) configure_(o);
        std::string error;
        const bool ok = server_->Start(o, &error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }

    // A connect as the game sends it: the uid of the last login (-1 before it), no token.
    std::string ConnectPacket(const std::string& user, const std::string& password) {
        bp::PmRequestConnect req;
        req.set_game_id(bi::kLomariZolt);
        req.set_user_id(user);
        req.set_password(password);
        req.set_pg_type(bi::kChannelUC);
        req.set_login_type(bi::kChannelUC);
        req.set_device_type(bi::kDeviceAndroid);
        return Request(req, uid_, 0, "");
    }
    // Logs in; the reply, with uid and token taken from it.
    bp::PmBasicInfo Login(const std::string& user, const std::string& password) {
        bp::PmBasicInfo res;
        EXPECT_TRUE(ParseReply(Exchange(server_->gamePort(), ConnectPacket(user, password)), &res));
        if (res.success()) {
            uid_ = res.basic_info().user_info().uid();
            token_ = res.secure_token();
            sequence_ = 0;
        }
        return res;
    }
    // Takes sequence and token from the caller and leaves sequence_ alone, so a test can send
    // stale numbers or wrong tokens on purpose. The uid is always that of the current login.
    std::string RankingPacket(uint32_t sequence, const std::string& token) {
        bp::PmRequestRanking req;
        req.set_game_id(bi::kLomariZolt);
        req.set_uid(uid_);
        req.set_ranking_version(-1);
        return Request(req, uid_, sequence, token);
    }
    // The option is a bit mask in which bit n stands for item n, so items 1 and 3 give 2 + 8 = 10.
    // gasha names the one item that was drawn beforehand. Building the packet uses up a sequence
    // number, whether or not it is sent.
    std::string GameStartPacket(int32_t option, int32_t gasha = 0) {
        bp::PmRequestGameStart req;
        req.set_game_id(bi::kLomariZolt);
        req.set_uid(uid_);
        req.set_option(option);
        req.set_gasha_option(gasha);
        return Request(req, uid_, ++sequence_, token_);
    }
    std::string GashaPacket() {
        bp::PmRequestGashaSelect req;
        req.set_uid(uid_);
        req.set_game_id(bi::kLomariZolt);
        return Request(req, uid_, ++sequence_, token_);
    }
    std::string HeartSendPacket(int64_t fuid) {
        bp::PmRequestHeartSendv1 req;
        req.set_uid(uid_);
        req.set_game_id(bi::kLomariZolt);
        req.set_fuid(fuid);
        req.set_type(1);
        req.set_friend_type(bp::PmRequestHeartSendv1::kReal);
        return Request(req, uid_, ++sequence_, token_);
    }
    // Goes out with uid -1, sequence 0 and no token, so it needs no session. It leaves uid_ and
    // token_ alone, and a test that wants to act as the new account calls Login() next.
    bp::PmResponseSignup Signup(const std::string& user, const std::string& password, int loginType) {
        bp::PmRequestSignup req;
        req.set_game_id(bi::kLomariZolt);
        req.set_phone_number("8888100898");
        req.set_user_id(user);
        req.set_password(password);
        req.set_name("New");
        req.set_login_type(static_cast<bi::ChannelType>(loginType));
        bp::PmResponseSignup res;
        EXPECT_TRUE(ParseReply(Exchange(server_->gamePort(), Request(req, -1, 0, "")), &res));
        return res;
    }
    // The header-only re-send of a request that got no reply.
    static std::string ResendPacket(int64_t uid, const std::string& token) {
        // The third argument is the size of the whole packet. 53 is the header alone, and the copy
        // below takes exactly those bytes, so nothing follows the header.
        TarvoPacket p(0xFFFE, 0xFFFF, 53, 0, uid);
        p.set_token(reinterpret_cast<const u8*>(token.data()));
        return std::string(reinterpret_cast<const char*>(&p), 53);
    }
    std::optional<std::string> Resend(int64_t uid, const std::string& token) {
        return Exchange(server_->gamePort(), ResendPacket(uid, token));
    }
    // Reads the state directly instead of asking over the protocol. The lookup's result is not
    // checked, so an unknown uid gives a default Player.
    Player Find(int64_t uid) {
        Player p;
        server_->WithState([&](DevState& s) { s.FindPlayer(uid, &p); });
        return p;
    }

    // The server's record, one JSON line per request.
    std::vector<std::string> RecordLines() {
        std::ifstream in(dir_ + "/record.jsonl");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // Server lines arrive on another thread, so the list is copied into one string under the lock
    // and the caller searches the copy.
    std::string Logs() {
        std::lock_guard<std::mutex> lock(logsMutex_);
        std::string all;
        for (const std::string& line : logs_) all += line + "\n";
        return all;
    }
    // Loads the player, changes one field and writes the row back, so money, hearts and the rest
    // keep their values.
    void SetCash(int32_t cash) {
        server_->WithState([&](DevState& s) {
            Player p;
            s.FindPlayer(uid_, &p);
            p.cash = cash;
            s.UpdatePlayer(p);
        });
    }

    std::string dir_;
    // Changes the options of the next Restart().
    std::function<void(DevServerOptions&)> configure_;
    // A fixed start makes times comparable exactly, such as the sync time of a login or the start
    // of the heart refill.
    int64_t now_ = 1700000000;
    std::unique_ptr<DevServer> server_;
    // Written on the server's thread.
    std::mutex logsMutex_;
    std::vector<std::string> logs_;
    size_t LogCount() {
        std::lock_guard<std::mutex> lock(logsMutex_);
        return logs_.size();
    }
    // The value -1 means that nobody has logged in yet, and it goes out as such in the header of
    // the first connect.
    int64_t uid_ = -1;
    std::string token_;
    // The last number used. Packet builders raise it before use, so the first request after a
    // login carries 1.
    uint32_t sequence_ = 0;
};

TEST_F(DevServerTest, SeededPlayerLogsInWithRecordsFriendsMessagesAndPrices) {
    const bp::PmBasicInfo res = Login(kUser, kPassword);
    ASSERT_TRUE(res.success());
    EXPECT_EQ(res.secure_token().size(), 20u);
    EXPECT_EQ(res.sync_time(), now_);
    const bi::BasicInfo& info = res.basic_info();
    EXPECT_EQ(info.user_info().id(), kUser);
    EXPECT_EQ(info.game_info().heart(), 5);
    EXPECT_EQ(info.friend_list().friend_uids_size(), 5);  // the other account and four friends
    // Both lists leave the player out: the client appends its own entry.
    EXPECT_EQ(info.ranking_info_list().ranking_info_list_size(), 5);
    EXPECT_EQ(info.weekly_ranking_info_list().ranking_info_list_size(), 5);
    // An assertion and not an expectation, because the next line reads entry 0 and must not run on
    // a shorter list.
    ASSERT_EQ(info.heart_message_list().heart_message_list_size(), 2);
    EXPECT_EQ(info.heart_message_list().heart_message_list(0).type(), 100);  // a plain heart
    EXPECT_EQ(info.pride_message_list().pride_message_list_size(), 1);
    ASSERT_EQ(info.price_info_list().gold_list_size(), 5);
    ASSERT_EQ(info.price_info_list().money_list_size(), 5);
    EXPECT_EQ(info.price_info_list().gold_list(0).amount(), 10);

    // Two logins give two different tokens.
    EXPECT_NE(Login(kUser, kPassword).secure_token(), res.secure_token());
}

// The client keeps a list the connect reply leaves out: a player without friends or messages
// gets them as empty lists, so nothing stale stays on the screens.
TEST_F(DevServerTest, ConnectReplyCarriesEmptyListsOfAPlayerWithoutFriendsOrMessages) {
    ASSERT_EQ(Signup("loner", "loner-pass", bi::kChannelGeneral).signup_result(), 1);
    // The empty friend list is confirmed in the state first, so the empty list in the reply is
    // known to be the true content and not a loss on the way.
    server_->WithState([](DevState& s) {
        Player p;
        ASSERT_TRUE(s.FindPlayerById("loner", &p));
        ASSERT_TRUE(s.Friends(p.uid).empty());
    });
    const bp::PmBasicInfo res = Login("loner", "loner-pass");
    ASSERT_TRUE(res.success());
    const bi::BasicInfo& info = res.basic_info();
    // An absent list and an empty one both report size 0. Only the has_ checks tell them apart,
    // and that difference decides whether the client replaces what it holds.
    EXPECT_TRUE(info.has_friend_list());
    EXPECT_EQ(info.friend_list().friend_uids_size(), 0);
    EXPECT_TRUE(info.has_heart_message_list());
    EXPECT_EQ(info.heart_message_list().heart_message_list_size(), 0);
    EXPECT_TRUE(info.has_pride_message_list());
    EXPECT_TRUE(info.has_ranking_info_list());
}

TEST_F(DevServerTest, WrongPasswordOrUnknownIdIsRefusedWithoutSession) {
    // The pairs cover a wrong and an empty password for a known account, an unknown id with a
    // valid password, and an empty password for one more id. Each must be answered with a refusal,
    // since Login() also expects a reply that parses.
    for (const auto& [user, password] : std::vector<std::pair<std::string, std::string>>{
             {kUser, "wrong"}, {kUser, ""}, {"nobody", kPassword}, {"friend_Ari", ""}}) {
        SCOPED_TRACE(user + "/" + password);
        EXPECT_FALSE(Login(user, password).success());
    }
}

TEST_F(DevServerTest, RequestsAfterLoginNeedTheTokenAndARisingSequence) {
    ASSERT_TRUE(Login(kUser, kPassword).success());
    bp::PmResponseRanking ranking;
    ASSERT_TRUE(ParseReply(Exchange(server_->gamePort(), RankingPacket(1, token_)), &ranking));
    EXPECT_EQ(ranking.ranking_list().ranking_info_list_size(), 5);

    // Flipping one bit gives a token that is certain to differ and has the right length, so the
    // comparison of its content is what refuses it.
    std::string wrongToken = token_;
    wrongToken[0] ^= 1;
    EXPECT_FALSE(Exchange(server_->gamePort(), RankingPacket(1, token_)));      // not above the last
    // Both bad requests carry 2, and the good one further down succeeds with the same 2. A refused
    // request therefore does not move the last accepted sequence forward.
    EXPECT_FALSE(Exchange(server_->gamePort(), RankingPacket(2, wrongToken)));  // bad token
    EXPECT_FALSE(Exchange(server_->gamePort(), RankingPacket(2, std::string(20, '\0'))));
    // The server goes on: the next good request is served.
    EXPECT_TRUE(ParseReply(Exchange(server_->gamePort(), RankingPacket(2, token_)), &ranking));
    // A new login restarts the sequence.
    ASSERT_TRUE(Login(kUser, kPassword).success());
    EXPECT_TRUE(ParseReply(Exchange(server_->gamePort(), RankingPacket(1, token_)), &ranking));
}

TEST_F(DevServerTest, ResendAnswersTheLastReplyOfItsSessionElseCloses) {
    ASSERT_TRUE(Login(kUser, kPassword).success());
    const auto first = Exchange(server_->gamePort(), RankingPacket(1, token_));
    ASSERT_TRUE(first);

    // The comparison covers the whole packet, header and body, so the kept reply has to come back
    // byte for byte. The second round shows that sending it does not use it up.
    EXPECT_EQ(Resend(uid_, token_), first);
    EXPECT_EQ(Resend(uid_, token_), first);  // a lost re-send reply is sent again
    EXPECT_FALSE(Resend(424242, token_));

    // A request left unanswered clears the reply kept for a re-send: the re-send of that
    // request must not get the reply of another one.
    // (A command for another player's uid is refused unanswered.)
    bp::PmRequestGmCommand unknown;
    // The header carries the right uid, token and next sequence, so the session is found and
    // accepted. Only the uid inside the body is foreign, which places the refusal after the
    // session checks.
    unknown.set_gm_command("x");
    unknown.set_uid(uid_ + 1);
    unknown.set_game_id(bi::kLomariZolt);
    EXPECT_FALSE(Exchange(server_->gamePort(), Request(unknown, uid_, 2, token_)));
    EXPECT_FALSE(Resend(uid_, token_));
}

// The game restarts its sequence for every connect and, when the connect is refused, goes on
// with the token it holds: its next request carries sequence 1.
TEST_F(DevServerTest, ConnectAttemptRestartsTheSequenceOfTheHeaderUidsSession) {
    // Three bytes with their continuation bits set and nothing after them are an unfinished
    // protobuf tag, so the body cannot parse as a connect.
    bp::PmRequestConnect notAConnect;
    std::string garbled = Request(notAConnect, 0, 0, "") + "\xff\xff\xff";
    const struct {
        // The packets are functions because they are built at the moment of sending. The uid and
        // token they need exist only after the login inside the loop. answered tells a refusal by
        // reply from a closed connection.
        const char* name;
        std::function<std::string()> packet;
        bool answered;
    } kAttempts[] = {
        {"wrong password", [&] { return ConnectPacket(kUser, "wrong"); }, true},
        {"unknown id", [&] { return ConnectPacket("nobody", kPassword); }, true},
        {"body not a connect",
         [&] {
             // The garbled packet was built before any login, so the header is patched here: the
             // uid of the present session, and a size that counts the three appended bytes. With
             // the old size the packet would test a length mismatch instead.
             std::string p = garbled;
             TarvoPacket::Write64(reinterpret_cast<u8*>(&p[0]) + TarvoPacket::kUidOffset,
                                  static_cast<u64>(uid_));
             TarvoPacket::Write32(reinterpret_cast<u8*>(&p[0]) + TarvoPacket::kSizeOffset,
                                  static_cast<u32>(p.size()));
             return p;
         },
         false},
    };
    for (const auto& attempt : kAttempts) {
        SCOPED_TRACE(attempt.name);
        ASSERT_TRUE(Login(kUser, kPassword).success());
        // Brings the session to sequence 3. Without the restart caused by the attempt, the 1 sent
        // afterwards would be stale and refused.
        for (uint32_t sequence = 1; sequence <= 3; ++sequence)
            ASSERT_TRUE(Exchange(server_->gamePort(), RankingPacket(sequence, token_)));
        EXPECT_EQ(static_cast<bool>(Exchange(server_->gamePort(), attempt.packet())), attempt.answered);
        bp::PmResponseRanking ranking;
        // The first 1 passes and the second does not, so the attempt put the counter back but did
        // not switch the check off. The old token still works, as none of the attempts opened a
        // new session.
        EXPECT_TRUE(ParseReply(Exchange(server_->gamePort(), RankingPacket(1, token_)), &ranking));
        EXPECT_FALSE(Exchange(server_->gamePort(), RankingPacket(1, token_)));  // still rising
    }
}

// A re-send repeats the last request; when that one got no answer, the reply kept from the
// one before must not be sent in its place.
TEST_F(DevServerTest, EveryUnansweredRequestDropsTheKeptReply) {
    // Produces header bytes only, while the size field may promise more. With 200000 the size is
    // what gets refused, with 53 and the compressed mark it is the mark.
    auto header = [&](uint32_t size, bool compressed) {
        TarvoPacket p(0, pt::REQUEST_RANKING, size, 0, uid_);
        p.set_sequence(2);
        p.set_token(reinterpret_cast<const u8*>(token_.data()));
        p.set_compressed(compressed);
        return std::string(reinterpret_cast<const char*>(&p), 53);
    };
    // The header names the session's own uid and the body another one, so the request gets through
    // the session checks and fails on its content.
    auto noticeListOf = [&](int64_t bodyUid) {
        bp::PmRequestNoticeList req;
        req.set_uid(bodyUid);
        req.set_game_id(bi::kLomariZolt);
        return Request(req, uid_, 2, token_);
    };
    // Declared before the table because its entries capture it by reference. It is filled in after
    // each login, when the real token is known.
    std::string wrongToken;
    const struct {
        const char* name;
        std::function<std::string()> packet;
    } kPaths[] = {
        {"stale sequence", [&] { return RankingPacket(1, token_); }},
        {"bad token", [&] { return RankingPacket(2, wrongToken); }},
        {"re-send with another token", [&] { return ResendPacket(uid_, wrongToken); }},
        {"body never arrives", [&] { return RankingPacket(2, token_).substr(0, 53); }},
        {"header cut after the uid", [&] { return RankingPacket(2, token_).substr(0, 40); }},
        {"size above the limit", [&] { return header(200000, false); }},
        {"compressed body", [&] { return header(53, true); }},
        {"body not usable", [&] { return noticeListOf(uid_ + 1); }},
        {"connect attempt", [&] { return ConnectPacket(kUser, "wrong"); }},
    };
    // Each pass sets up a kept reply, sends one request that ends without a usable answer, and
    // asks for the re-send with the correct token. Adding a way to refuse a request to the server
    // calls for a new row here.
    for (const auto& path : kPaths) {
        SCOPED_TRACE(path.name);
        ASSERT_TRUE(Login(kUser, kPassword).success());
        wrongToken = token_;
        wrongToken[0] ^= 1;
        const auto first = Exchange(server_->gamePort(), RankingPacket(1, token_));
        ASSERT_TRUE(first);
        // Proves that a reply is being kept at this point. Otherwise the final check would also
        // pass if none had been there from the start.
        ASSERT_EQ(Resend(uid_, token_), first);
        // The result is left unchecked on purpose. Most rows end in a closed connection, but the
        // refused connect does get a reply, and that reply must not become the one kept for the
        // re-send either.
        Exchange(server_->gamePort(), path.packet());
        EXPECT_FALSE(Resend(uid_, token_));
    }
}

// A connect or sign-up carries no token, so its re-send is bound to no session: a lost connect
// reply is never sent again.
TEST_F(DevServerTest, ResendOfAConnectIsNeverAnswered) {
    const std::string zero(20, '\0');
    EXPECT_FALSE(Resend(-1, zero));  // before the first login
    ASSERT_TRUE(Login(kUser, kPassword).success());
    // The session keeps no reply from its connect, not even under its own token.
    EXPECT_FALSE(Resend(uid_, token_));
    EXPECT_FALSE(Resend(uid_, zero));
    // The second login replaces the first session, and the outcome has to be the same for a
    // session that follows another one.
    ASSERT_TRUE(Login(kUser, kPassword).success());
    EXPECT_FALSE(Resend(uid_, zero));
}

TEST_F(DevServerTest, GameStartSpendsHeartAndItemPriceOnTheServer) {
    ASSERT_TRUE(Login(kUser, kPassword).success());
    // Taken from the state after the login, so the checks below compare differences and do not
    // depend on the seeded amounts.
    const Player before = Find(uid_);
    bp::PmResponseGameStart res;
    // Items 1 and 3: 30 + 50.
    ASSERT_TRUE(ParseReply(Exchange(server_->gamePort(), GameStartPacket((1 << 1) | (1 << 3))), &res));
    EXPECT_TRUE(res.can_start());
    Player after = Find(uid_);
    EXPECT_EQ(after.money, before.money - 80);
    EXPECT_EQ(after.heart, before.heart - 1);
    EXPECT_EQ(after.last_energy_inc_time, now_);  // the refill clock starts from a full box

    // One heart back after 480 s.
    now_ += 480;
    // The box goes from 5 to 4 at the first start, back to 5 after 480 seconds, and to 4 again
    // with this start. That gives one less than at the beginning, where a missing refill would
    // give two less.
    ASSERT_TRUE(ParseReply(Exchange(server_->gamePort(), GameStartPacket(0)), &res));
    EXPECT_EQ(Find(uid_).heart, before.heart - 1);

    // Not enough money: refused, nothing spent.
    server_->WithState([&](DevState& s) {
        // Item 1 costs 30 and the player is left with 10. The refusal is a normal reply with
        // can_start false, not a closed connection, which is why the reply is asserted first.
        Player p;
        s.FindPlayer(uid_, &p);
        p.money = 10;
        s.UpdatePlayer(p);
    });
    ASSERT_TRUE(ParseReply(Exchange(server_->gamePort(), GameStartPacket(1 << 1)), &res));
    EXPECT_FALSE(res.can_start());
    EXPECT_EQ(Find(uid_).money, 10);
}

TEST_F(DevServerTest, GameFinishedKeepsTheBestScoreAndRecordsTheScore) {
    ASSERT_TRUE(Login(kUser, kPassword).success());
    const int32_t best = Find(uid_).score;
    // Each call takes a new sequence number, as two game ends in a row are two separate requests.
    // It returns whether a valid reply came, not whether the score was a new best.
    auto finished = [&](int32_t score) {
        bp::PmRequestGameFinished req;
        req.set_game_id(bi::kLomariZolt);
        req.set_uid(uid_);
        req.set_score(score);
        bp::PmResponseGameFinished res;
        return ParseReply(Exchange(server_->gamePort(), Request(req, uid_, ++sequence_, token_)), &res);
    };
    ASSERT_TRUE(finished(best + 1000));
    EXPECT_EQ(Find(uid_).score, best + 1000);
    // With a best of 500, for example, the state holds 1500 after the first report, and the 510
    // sent here leaves it there.
    ASSERT_TRUE(finished(best + 10));  // a lower score keeps the best
    EXPECT_EQ(Find(uid_).score, best + 1000);
    // The lower score changed nothing in the state, so the record is the place where it can be
    // seen. The search includes the closing quote, so a longer number that starts the same does
    // not match.
    std::ifstream in(dir_ + "/record.jsonl");
    std::stringstream record;
    record << in.rdbuf();
    EXPECT_NE(record.str().find("\"result\":\"score " + std::to_string(best + 10) + "\""), std::string::npos)
        << record.str();
}

TEST_F(DevServerTest, AccountsAndFriendsHaveUidsFrom1000) {
    ASSERT_TRUE(Login(kUser, kPassword).success());
    EXPECT_GE(uid_, 1000);
    // The friends of the seeded player are accounts of their own, so the same lower bound is
    // checked for them.
    server_->WithState([&](DevState& s) {
        for (int64_t f : s.Friends(uid_)) EXPECT_GE(f, 1000);
    });
}

TEST_F(DevServerTest, AHeartSentPaysTheSenderEightAndReachesTheFriendsBox) {
    ASSERT_TRUE(Login(kUser, kPassword).success());
    int64_t fuid = 0;
    // Any friend will do, and the seeded player has five, so the first one exists.
    server_->WithState([&](DevState& s) { fuid = s.Friends(uid_).front(); });
    const Player before = Find(uid_);
    bp::PmResponseHeartSendv1 res;
    ASSERT_TRUE(ParseReply(Exchange(server_->gamePort(), HeartSendPacket(fuid)), &res));
    EXPECT_EQ(res.result_money(), before.money + 8);
    EXPECT_EQ(Find(uid_).money, before.money + 8);
    std::vector<HeartMessageRow> box;
    // New messages are added at the end of the box, so back() is the one just sent. The box may
    // hold earlier entries, which is why its size is not compared.
    server_->WithState([&](DevState& s) { box = s.HeartMessages(fuid); });
    ASSERT_FALSE(box.empty());
    EXPECT_EQ(box.back().from_uid, uid_);
    EXPECT_EQ(box.back().type, 100);
    // An unknown friend: nothing paid or booked.
    ASSERT_TRUE(ParseReply(Exchange(server_->gamePort(), HeartSendPacket(987654)), &res));
    EXPECT_EQ(Find(uid_).money, before.money + 8);
}

TEST_F(DevServerTest, AGashaCostsOneGoldAndItsItemIsFreeAtTheNextStart) {
    ASSERT_TRUE(Login(kUser, kPassword).success());
    // The seeded player has no gold, so the first draw covers the refusal. Only then is the
    // account given 2 gold, of which one draw leaves 1.
    bp::PmResponseGashaSelect res;
    // Without gold: item 0, nothing spent.
    ASSERT_TRUE(ParseReply(Exchange(server_->gamePort(), GashaPacket()), &res));
    EXPECT_EQ(res.gasha_result().game_item_type(), bi::kGameItemNull);
    EXPECT_EQ(res.gasha_result().cash(), 0);
    server_->WithState([&](DevState& s) {
        Player p;
        s.FindPlayer(uid_, &p);
        p.cash = 2;
        s.UpdatePlayer(p);
    });
    ASSERT_TRUE(ParseReply(Exchange(server_->gamePort(), GashaPacket()), &res));
    const int item = res.gasha_result().game_item_type();
    EXPECT_GE(item, 1);
    EXPECT_LE(item, 8);
    EXPECT_EQ(res.gasha_result().cash(), 1);
    EXPECT_EQ(Find(uid_).cash, 1);
    // Starts at -1, a value that is neither an item nor the 0 for nothing pending, so a lookup
    // that did not fill it cannot pass by accident.
    int pending = -1;
    server_->WithState([&](DevState& s) { pending = s.PendingGasha(uid_); });
    EXPECT_EQ(pending, item);

    // The start charges the bought item (1) and not the gasha's, and uses the gasha item up.
    const int bought = item == 1 ? 2 : 1;
    const Player before = Find(uid_);
    bp::PmResponseGameStart start;
    ASSERT_TRUE(ParseReply(Exchange(server_->gamePort(), GameStartPacket((1 << bought) | (1 << item), item)),
                           &start));
    EXPECT_TRUE(start.can_start());
    EXPECT_EQ(Find(uid_).money, before.money - ItemPrice(bought));
    // The drawn item is held on the server until a start uses it. Back at 0, a second start could
    // not claim it again.
    server_->WithState([&](DevState& s) { pending = s.PendingGasha(uid_); });
    EXPECT_EQ(pending, 0);
}

TEST_F(DevServerTest, NoticeListGivesTwoNoticesOneWithoutIdAndAnEventEntry) {
    ASSERT_TRUE(Login(kUser, kPassword).success());
    bp::PmRequestNoticeList req;
    req.set_uid(uid_);
    req.set_game_id(bi::kLomariZolt);
    bp::PmResponseNoticeList res;
    ASSERT_TRUE(ParseReply(Exchange(server_->gamePort(), Request(req, uid_, ++sequence_, token_)), &res));
    const auto& list = res.notice_layer_list().notice_layer_list();
    // The count is asserted because the checks below read entries 0 to 2 by position. The order of
    // the list is therefore part of what is tested.
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list.Get(0).notice_layer_type(), bi::kNoticeDefault);
    EXPECT_EQ(list.Get(0).notice_id(), "welcome");
    EXPECT_EQ(list.Get(1).notice_layer_type(), bi::kNoticeDefault);
    EXPECT_FALSE(list.Get(1).has_notice_id());
    EXPECT_EQ(list.Get(2).notice_layer_type(), bi::kNoticeEvent);
    // rfind() with start 0 can match only at the very beginning, so this tests for a prefix. Every
    // entry has to point to the notice path of this server's own HTTP address.
    for (const bi::NoticeLayer& entry : list)
        EXPECT_EQ(entry.notice_data().rfind(server_->httpBase() + "/notice/", 0), 0u) << entry.notice_data();

    // Another player's uid in the body is refused.
    req.set_uid(uid_ + 1);
    // Token and sequence are valid, so the foreign uid in the body is the only reason left for the
    // closed connection.
    EXPECT_FALSE(Exchange(server_->gamePort(), Request(req, uid_, ++sequence_, token_)));
}

TEST_F(DevServerTest, SignupCreatesRefusesTakenIdsAndIssuesChannelPasswords) {
    // Result 1 means created and 2 means that the id is taken. An account that chose its own
    // password gets none back in the reply.
    bp::PmResponseSignup res = Signup("fresh", "fresh-pass", bi::kChannelGeneral);
    EXPECT_EQ(res.signup_result(), 1);
    EXPECT_FALSE(res.has_password());
    EXPECT_TRUE(Login("fresh", "fresh-pass").success());
    EXPECT_EQ(Signup("fresh", "other", bi::kChannelGeneral).signup_result(), 2);
    EXPECT_EQ(Signup(kUser, "x", bi::kChannelGeneral).signup_result(), 2);

    // For a channel account the server issues a password of its own. That password opens the
    // account, and the token sent at sign-up does not, so a client has to keep what the reply
    // gives it.
    res = Signup("uc_account", "channel-token", bi::kChannelUC);
    EXPECT_EQ(res.signup_result(), 1);
    ASSERT_FALSE(res.password().empty());
    EXPECT_NE(res.password(), "channel-token");
    EXPECT_TRUE(Login("uc_account", res.password()).success());
    EXPECT_FALSE(Login("uc_account", "channel-token").success());
}

TEST_F(DevServerTest, QuotesInIdsAreDataNotSql) {
    // Spliced into a query as text, this id would change its condition. Refused before the sign-up
    // and accepted after it, it is shown to be compared as a plain value.
    const std::string id = "x' OR '1'='1";
    EXPECT_FALSE(Login(id, "").success());
    EXPECT_FALSE(Login(id, "x").success());
    EXPECT_EQ(Signup(id, "pw", bi::kChannelGeneral).signup_result(), 1);
    EXPECT_TRUE(Login(id, "pw").success());
    // Find() gives a default Player for an unknown uid, so comparing the uid first confirms that a
    // row was found before its id is compared.
    EXPECT_EQ(uid_, Find(uid_).uid);
    EXPECT_EQ(Find(uid_).user_id, id);
    EXPECT_FALSE(Login(kUser, "x' OR '1'='1").success());
}

// Each packet breaks one rule, and its other fields are filled in as a valid header would have
// them where that is possible. For instance, 10 is less than the 53 bytes of a header, and cutBody
// promises 153 bytes but sends 58.
TEST_F(DevServerTest, BadInputClosesTheConnectionAndTheServerGoesOn) {
    TarvoPacket tooSmall(0, 0, 10, 0, -1);
    TarvoPacket tooLarge(0, 0, 200000, 0, -1);
    TarvoPacket cutBody(0, 0, 53 + 100, 0, -1);
    TarvoPacket unknownCommand(0, 99, 53, 0, -1);
    TarvoPacket fromClient(1, 0, 53, 0, -1);
    bp::PmRequestConnect garbage;  // a connect whose body is not a connect request
    std::string badBody = Request(garbage, -1, 0, "");
    badBody += "\xff\xff\xff";
    // The size is corrected for the three extra bytes, so the packet is complete and only its body
    // can be the reason for the refusal.
    TarvoPacket::Write32(reinterpret_cast<u8*>(&badBody[0]) + TarvoPacket::kSizeOffset,
                         static_cast<u32>(badBody.size()));
    for (const std::string& packet :
         {std::string("garbage"), std::string(reinterpret_cast<const char*>(&tooSmall), 53),
          std::string(reinterpret_cast<const char*>(&tooLarge), 53),
          std::string(reinterpret_cast<const char*>(&cutBody), 53) + "short",
          std::string(reinterpret_cast<const char*>(&unknownCommand), 53),
          std::string(reinterpret_cast<const char*>(&fromClient), 53), badBody}) {
        EXPECT_FALSE(Exchange(server_->gamePort(), packet));
    }
    // There are seven bad packets, and each is expected to leave at least one line on the console.
    // Start-up lines may add to the count, hence the lower bound.
    EXPECT_GE(LogCount(), 7u);
    EXPECT_TRUE(Login(kUser, kPassword).success());
}

TEST_F(DevServerTest, StateSurvivesARestartAndKeepsNoClearPassword) {
    ASSERT_EQ(Signup("keeper", "clear-pass-123", bi::kChannelGeneral).signup_result(), 1);
    ASSERT_TRUE(Login("keeper", "clear-pass-123").success());
    ASSERT_TRUE(Restart());
    EXPECT_TRUE(Login("keeper", "clear-pass-123").success());
    // The id is still taken, so the account itself came through the restart, and not just the
    // ability to log in.
    EXPECT_EQ(Signup("keeper", "again", bi::kChannelGeneral).signup_result(), 2);
    // The server is stopped before its files are read, so the bytes searched below are what it
    // leaves behind.
    server_->Stop();

    for (const char* file : {"/state.db", "/record.jsonl"}) {
        std::ifstream in(dir_ + file, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        // A missing or empty file would pass every search below. This check makes sure that there
        // was something to search.
        EXPECT_FALSE(bytes.str().empty()) << file;
        for (const char* secret : {"clear-pass-123", kPassword, "8888100898"})
            EXPECT_EQ(bytes.str().find(secret), std::string::npos) << secret << " in " << file;
    }
}

// The certificate's private key and the state (credential hashes, session tokens) are the
// owner's alone, whatever the umask, and also when the files were there before.
TEST_F(DevServerTest, KeyAndStateFilesAreWrittenOwnerOnly) {
    // Keeps only the permission bits. A file that cannot be examined gives -1, which equals no
    // mode, so a missing file fails the comparison.
    auto mode = [](const std::string& path) {
        struct stat st {};
        return stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
    };
    const std::string key = dir_ + "/devserver-key.pem", state = dir_ + "/state.db";
    // With this mask a file created in the usual way gets 0644. A result of 0600 therefore has to
    // come from the server and not from the environment. The old mask is restored at the end
    // because it applies to the whole process.
    const mode_t oldMask = umask(022);
    for (const bool filesThere : {false, true}) {
        SCOPED_TRACE(filesThere ? "files there, world-readable" : "fresh files");
        // The server is stopped before the files are removed or their modes changed, so each pass
        // tests what the next start does with them.
        server_.reset();
        if (filesThere) {
            // The mode given at creation has no effect on a file that already exists, so this pass
            // needs the server to tighten the mode explicitly.
            ASSERT_EQ(chmod(key.c_str(), 0644), 0);
            ASSERT_EQ(chmod(state.c_str(), 0644), 0);
        } else {
            std::filesystem::remove(key);
            std::filesystem::remove(state);
        }
        ASSERT_TRUE(Restart());
        EXPECT_EQ(mode(key), 0600);
        EXPECT_EQ(mode(state), 0600);
        EXPECT_TRUE(Login(kUser, kPassword).success());
    }
    umask(oldMask);
}

TEST_F(DevServerTest, PaymentConfirmationsBookOneRechargePerNewOrderFoldedIntoTheGold) {
    // ConfirmRecharge() is called on the state directly, without HTTP, so the bodies are exactly
    // what the parser gets. The assertions leave only this callback when they fail, but the test
    // is still marked as failed.
    server_->WithState([](DevState& s) {
        Player p;
        ASSERT_TRUE(s.FindPlayerById("zolt_dev", &p));
        const std::string uid = std::to_string(p.uid);
        const std::string other = std::to_string(p.uid + 1);
        struct Case {
            std::string body;
            const char* answer;
        } cases[] = {
            {"uid=" + uid + "&order_id=desk-" + uid + "-5000-1&", "success"},  // 58 gold
            {"uid=" + uid + "&order_id=desk-" + uid + "-5000-1&", "success"},  // known: no new row
            {"uid=" + uid + "&order_id=desk-" + uid + "-0-2&", "success"},     // offer 0: 10 gold
            {"uid=" + uid + "&order_id=desk-" + uid + "-4999-3&", "fail"},     // no offer at that price
            {"uid=" + other + "&order_id=desk-" + uid + "-5000-4&", "fail"},   // another uid's form
            {"uid=" + uid + "&order_id=desktop-order-1&", "fail"},
            {"uid=" + uid + "&order_id=desk-" + uid + "-5000-x&", "fail"},
            {"uid=" + uid + "&order_id=desk-" + uid + "-5000-5%&", "fail"},
            {"uid=x&order_id=desk-" + uid + "-5000-6&", "fail"},
            {"", "fail"},
        };
        // The order of the cases matters. The second repeats the first order's id and is answered
        // with success without adding a row, so a sender that repeats its confirmation can stop.
        for (const Case& c : cases) EXPECT_EQ(ConfirmRecharge(s, c.body), c.answer) << c.body;
        EXPECT_TRUE(s.HasRecharge("desk-" + uid + "-5000-1"));
        EXPECT_FALSE(s.HasRecharge("desk-" + uid + "-4999-3"));
        // The two new orders give 58 + 10 = 68. If the repeated order had been booked again, it
        // would be 126. The second fold returns 0, so a recharge is credited once.
        EXPECT_EQ(s.FoldRecharges(p.uid), 68);
        EXPECT_EQ(s.FoldRecharges(p.uid), 0);
        Player after;
        ASSERT_TRUE(s.FindPlayer(p.uid, &after));
        EXPECT_EQ(after.cash, p.cash + 68);
        // A confirmation repeated after the fold credits nothing either.
        EXPECT_EQ(ConfirmRecharge(s, "uid=" + uid + "&order_id=desk-" + uid + "-5000-1&"), "success");
        EXPECT_EQ(s.FoldRecharges(p.uid), 0);
    });
}

}  // namespace
}  // namespace devserver

namespace devserver {
namespace {

TEST_F(DevServerTest, GiftBoxListsTheHeartsAndUsingOneRemovesItByPosition) {
    ASSERT_TRUE(Login(kUser, kPassword).success());
    server_->WithState([&](DevState& s) {
        // Two hearts from different senders, with different types, are put behind the seeded ones,
        // so the test knows what the last two positions hold.
        s.AddHeartMessage(uid_, 2001, 100);
        s.AddHeartMessage(uid_, 2002, 7);
    });
    size_t held = 0;
    server_->WithState([&](DevState& s) { held = s.HeartMessages(uid_).size(); });
    bp::PmRequestEnergyMessageList list;
    list.set_game_id(bi::kLomariZolt);
    list.set_uid(uid_);
    list.set_version(-1);
    bp::PmResponseEnergyMessageList listed;
    ASSERT_TRUE(ParseReply(Exchange(server_->gamePort(), Request(list, uid_, ++sequence_, token_)), &listed));
    ASSERT_EQ(static_cast<size_t>(listed.heart_message_list().heart_message_list_size()), held);
    // The client already holding this version gets no list.
    list.set_version(listed.version());
    ASSERT_TRUE(ParseReply(Exchange(server_->gamePort(), Request(list, uid_, ++sequence_, token_)), &listed));
    EXPECT_FALSE(listed.has_heart_message_list());

    const Player before = Find(uid_);
    bp::PmRequestMessageUse use;
    use.set_game_id(bi::kLomariZolt);
    use.set_uid(uid_);
    // Positions count from 0 with the oldest first. Two seeded hearts and two added ones make held
    // 4, so the key is 2, and the heart from 2002 stays behind it at position 3.
    use.set_key(static_cast<int32_t>(held) - 2);  // the 2001 heart
    bp::PmResponseMessageUse used;
    ASSERT_TRUE(ParseReply(Exchange(server_->gamePort(), Request(use, uid_, ++sequence_, token_)), &used));
    EXPECT_EQ(used.result(), 1);
    // The seeded box is already full with 5, so a gift heart goes on top and makes it 6.
    EXPECT_EQ(Find(uid_).heart, before.heart + 1);
    std::vector<HeartMessageRow> left;
    server_->WithState([&](DevState& s) { left = s.HeartMessages(uid_); });
    ASSERT_EQ(left.size(), held - 1);
    EXPECT_EQ(left.back().from_uid, 2002);
    // After the removal the valid positions end at held - 2, so this key is out of range. It is
    // answered with result 0, and the connection is not treated as faulty.
    use.set_key(static_cast<int32_t>(held));  // past the end
    ASSERT_TRUE(ParseReply(Exchange(server_->gamePort(), Request(use, uid_, ++sequence_, token_)), &used));
    EXPECT_EQ(used.result(), 0);
}

}  // namespace
}  // namespace devserver

namespace devserver {
namespace {

TEST(DevServerFault, ParsesCloseCommandCount) {
    DevServerOptions o;
    ASSERT_TRUE(ParseFault("close:1:21", &o));
    EXPECT_EQ(o.faultCommand, 1);
    EXPECT_EQ(o.faultCloses, 21);
    // The bad forms have missing, empty or extra parts, another verb, a count of zero, signs and
    // letters. 65536 is the first number that does not fit into 16 bits. A failed parse must also
    // leave the close count at 0, so no fault is armed.
    for (const char* bad : {"close:1", "close:1:0", "close:x:1", "open:1:1", "close:65536:1", "close:1:1x",
                            "close::1", "close:-1:2", "close:1:", "close:1:2:3", ""}) {
        DevServerOptions untouched;
        EXPECT_FALSE(ParseFault(bad, &untouched)) << bad;
        EXPECT_EQ(untouched.faultCloses, 0) << bad;
    }
}

// The fault loses the replies, not the requests: a game end closed twice is booked once, its
// re-sends are closed until the count is spent, and the next re-send gets the kept reply.
TEST_F(DevServerTest, FaultClosesTheNextConnectionsCarryingTheCommandResendsIncluded) {
    // The fixture's first server is already running without the fault, so the option takes effect
    // only with the Restart() below.
    configure_ = [](DevServerOptions& o) {
        o.faultCommand = pt::GAME_FINISHED;
        o.faultCloses = 3;
    };
    ASSERT_TRUE(Restart());
    ASSERT_TRUE(Login(kUser, kPassword).success());
    // Other commands pass, before and after.
    bp::PmResponseRanking ranking;
    ASSERT_TRUE(ParseReply(Exchange(server_->gamePort(), RankingPacket(++sequence_, token_)), &ranking));

    // Above the present best, so the booking shows in the state even though no reply arrives.
    const int32_t score = Find(uid_).score + 777;
    bp::PmRequestGameFinished finished;
    finished.set_game_id(bi::kLomariZolt);
    finished.set_uid(uid_);
    finished.set_score(score);
    EXPECT_FALSE(Exchange(server_->gamePort(), Request(finished, uid_, ++sequence_, token_)));
    EXPECT_EQ(Find(uid_).score, score);  // booked although the reply was lost
    // The lost game end used the first of the three closes, and these two re-sends use the others.
    // The next one finds the count spent and gets the reply kept since the booking.
    EXPECT_FALSE(Resend(uid_, token_));
    EXPECT_FALSE(Resend(uid_, token_));
    bp::PmResponseGameFinished reply;
    EXPECT_TRUE(ParseReply(Resend(uid_, token_), &reply));
    // Spent: the next game end and the other commands are answered.
    EXPECT_TRUE(
        ParseReply(Exchange(server_->gamePort(), Request(finished, uid_, ++sequence_, token_)), &reply));
    EXPECT_TRUE(ParseReply(Exchange(server_->gamePort(), RankingPacket(++sequence_, token_)), &ranking));

    size_t faults = 0;
    // Adds 1 for every line that carries the mark. Exactly 3 shows that neither the ranking
    // requests nor the answered re-send were counted as faults.
    for (const std::string& line : RecordLines())
        faults += line.find("\"fault\":\"close\"") != std::string::npos;
    EXPECT_EQ(faults, 3u);
}

TEST_F(DevServerTest, GameMasterCommandsRunForGameMasterAccountsOnly) {
    // Accepted and refused commands both get a reply, so the reply does not tell them apart. The
    // helper returns the newest line of the record, where the outcome is written. With no record
    // it returns an empty string, in which neither text is found.
    auto command = [&] {
        bp::PmRequestGmCommand req;
        req.set_gm_command("heart 5");
        req.set_uid(uid_);
        req.set_game_id(bi::kLomariZolt);
        bp::PmResponseGmCommand res;
        EXPECT_TRUE(ParseReply(Exchange(server_->gamePort(), Request(req, uid_, ++sequence_, token_)), &res));
        const std::vector<std::string> lines = RecordLines();
        return lines.empty() ? std::string() : lines.back();
    };
    const std::string refused = "\"result\":\"refused, not a game master\"";
    const std::string accepted = "\"result\":\"ok, game master\"";
    // The seed makes the developer account a game master, the channel account not.
    ASSERT_TRUE(Login("zolt_uc_4", "uc-channel-pass").success());
    EXPECT_NE(command().find(refused), std::string::npos);
    const int64_t channelUid = uid_;
    // The same session goes on without a new login, so the right is looked up for each command and
    // not fixed when the player connects.
    server_->WithState([&](DevState& s) { s.SetGameMaster(channelUid, true); });
    EXPECT_NE(command().find(accepted), std::string::npos);

    ASSERT_TRUE(Login(kUser, kPassword).success());
    EXPECT_NE(command().find(accepted), std::string::npos);
    const int64_t devUid = uid_;
    // The reverse case: taking the right away works at once on a session that has just used it.
    server_->WithState([&](DevState& s) { s.SetGameMaster(devUid, false); });
    EXPECT_NE(command().find(refused), std::string::npos);
}

// Each purchase is checked against the gold the server holds: one gold short changes no balance,
// and the reply carries the balances as they stand; the exact price buys.
TEST_F(DevServerTest, APurchaseWithoutEnoughGoldChangesNoBalanceAndTheReplySaysSo) {
    // What a reply tells the client: the gold, the juksoon where it carries them, and for the
    // gasha whether an item was drawn (no item is the refusal the box shows).
    struct Read {
        // Starts at -1, which no account balance here equals, so a reader that fills in nothing
        // cannot pass the comparison. money stays unset where the reply has no such field.
        int32_t cash = -1;
        std::optional<int32_t> money;
        bool item = false;
    };
    // Requires both balances to be present. An absent field would read as 0, which is also the
    // correct gold after an exact purchase, and the omission would go unnoticed.
    auto purchaseResult = [](const bi::PurchaseResult& r, Read* out) {
        if (!r.has_cash() || !r.has_money()) return false;
        out->cash = r.cash();
        out->money = r.money();
        return true;
    };
    // One row for each way of spending gold, with its price and what it should bring. The reader
    // hides the different reply types, so the loop below can treat all of them alike.
    const struct {
        const char* name;
        int32_t price;
        std::function<std::string()> packet;
        std::function<bool(const std::optional<std::string>&, Read*)> read;
        int32_t moneyGained, heartsGained;
        bool itemGained;
    } kPurchases[] = {
        {"heart purchase", 3,
         [&] {
             bp::PmRequestGameHeartPurchase req;
             req.set_uid(uid_);
             req.set_game_id(bi::kLomariZolt);
             req.set_select_option(1);
             return Request(req, uid_, ++sequence_, token_);
         },
         [&](const std::optional<std::string>& reply, Read* out) {
             bp::PmResponseGameHeartPurchase res;
             return ParseReply(reply, &res) && purchaseResult(res.purchase_result(), out);
         },
         0, 5, false},
        {"juksoon purchase, first offer", 10,
         [&] {
             bp::PmRequestGameMoneyPurchase req;
             req.set_uid(uid_);
             req.set_game_id(bi::kLomariZolt);
             req.set_select_option(1);
             return Request(req, uid_, ++sequence_, token_);
         },
         [&](const std::optional<std::string>& reply, Read* out) {
             bp::PmResponseGameMoneyPurchase res;
             return ParseReply(reply, &res) && purchaseResult(res.purchase_result(), out);
         },
         1000, 0, false},
        {"gasha", 1, [&] { return GashaPacket(); },
         [](const std::optional<std::string>& reply, Read* out) {
             bp::PmResponseGashaSelect res;
             if (!ParseReply(reply, &res) || !res.gasha_result().has_cash()) return false;
             out->cash = res.gasha_result().cash();
             out->item = res.gasha_result().game_item_type() != bi::kGameItemNull;
             return true;
         },
         0, 0, true},
    };
    for (const auto& purchase : kPurchases) {
        SCOPED_TRACE(purchase.name);
        ASSERT_TRUE(Login(kUser, kPassword).success());
        // One gold short: 2 for the heart purchase, 9 for the juksoon and 0 for the gasha. before
        // is read afterwards, so it already contains this amount.
        SetCash(purchase.price - 1);
        const Player before = Find(uid_);
        Read read;
        ASSERT_TRUE(purchase.read(Exchange(server_->gamePort(), purchase.packet()), &read));
        EXPECT_EQ(read.cash, before.cash);
        if (read.money) {
            EXPECT_EQ(*read.money, before.money);
        }
        EXPECT_FALSE(read.item);
        // Read again from the state, as the reply could give the old balances while the row had
        // been changed.
        const Player refused = Find(uid_);
        EXPECT_EQ(refused.cash, before.cash);
        EXPECT_EQ(refused.money, before.money);
        EXPECT_EQ(refused.heart, before.heart);
        EXPECT_NE(RecordLines().back().find("\"result\":\"refused, not enough gold\""), std::string::npos)
            << RecordLines().back();

        // The exact price tests the other side of the limit, where the gold has to come out at 0
        // and not be refused.
        SetCash(purchase.price);
        // Cleared, so that nothing read from the refusal can stand in for a value missing from the
        // second reply.
        read = Read();
        ASSERT_TRUE(purchase.read(Exchange(server_->gamePort(), purchase.packet()), &read));
        const Player bought = Find(uid_);
        EXPECT_EQ(bought.cash, 0);
        EXPECT_EQ(read.cash, 0);
        EXPECT_EQ(bought.money, before.money + purchase.moneyGained);
        if (read.money) {
            EXPECT_EQ(*read.money, bought.money);
        }
        // The heart purchase takes a box of 5 to 10, so bought hearts are not cut off at the full
        // box. The other two rows gain none.
        EXPECT_EQ(bought.heart, before.heart + purchase.heartsGained);
        EXPECT_EQ(read.item, purchase.itemGained);
    }
}

// The state, the record and the console never hold a password, a session token or a phone
// number, on answered and refused paths alike.
TEST_F(DevServerTest, RecordAndConsoleCarryNoPasswordTokenOrPhoneNumber) {
    // One lost reply is arranged so that the fault path writes its lines too, and these are
    // searched along with the ordinary ones.
    configure_ = [](DevServerOptions& o) {
        o.faultCommand = pt::REQUEST_RANKING;
        o.faultCloses = 1;
    };
    ASSERT_TRUE(Restart());
    const bp::PmResponseSignup channel = Signup("uc_secret", "channel-token-77", bi::kChannelUC);
    ASSERT_FALSE(channel.password().empty());
    ASSERT_EQ(Signup("id_secret", "id-pass-4711", bi::kChannelGeneral).signup_result(), 1);
    EXPECT_FALSE(Login("id_secret", "wrong-pass-0815").success());
    std::vector<std::string> tokens;
    // Covers a chosen password, an issued one and the seeded one. The single fault hits the first
    // account's ranking, so the check in the loop expects no reply while tokens has one entry and
    // a reply after that.
    for (const auto& [user, password] : std::vector<std::pair<std::string, std::string>>{
             {"id_secret", "id-pass-4711"}, {"uc_secret", channel.password()}, {kUser, kPassword}}) {
        ASSERT_TRUE(Login(user, password).success());
        tokens.push_back(token_);
        // The first ranking is closed by the fault and its re-send answered.
        EXPECT_EQ(static_cast<bool>(Exchange(server_->gamePort(), RankingPacket(++sequence_, token_))),
                  tokens.size() > 1);
        EXPECT_TRUE(Resend(uid_, token_));
        // The sequence is the next valid one, so the altered token is what gets the request
        // refused, and the refusal path writes its line as well.
        std::string wrong = token_;
        wrong[3] ^= 1;
        EXPECT_FALSE(Exchange(server_->gamePort(), RankingPacket(++sequence_, wrong)));
    }
    // Stopping first makes sure that neither the record nor the console gets new lines during the
    // search.
    server_->Stop();

    std::ifstream in(dir_ + "/record.jsonl");
    std::stringstream record;
    record << in.rdbuf();
    ASSERT_FALSE(record.str().empty());
    ASSERT_FALSE(Logs().empty());
    std::vector<std::string> secrets = {"channel-token-77", channel.password(), "id-pass-4711",
                                        "wrong-pass-0815",  kPassword,          "8888100898"};
    // A token raw, in hex and as a JSON string would carry it.
    for (const std::string& token : tokens) {
        static const char kHex[] = "0123456789abcdef";
        std::string hex, json;
        for (unsigned char c : token) {
            hex += {kHex[c >> 4], kHex[c & 15]};
            if (c < 0x20)
                json += std::string("\\u00") + kHex[c >> 4] + kHex[c & 15];
            else if (c == '"' || c == '\\')
                json += {'\\', static_cast<char>(c)};
            else
                json += static_cast<char>(c);
        }
        secrets.push_back(token);
        secrets.push_back(hex);
        secrets.push_back(json);
    }
    // The messages name only the place where something was found and leave the value out, so a
    // failing run does not print it.
    for (const std::string& secret : secrets) {
        EXPECT_EQ(record.str().find(secret), std::string::npos) << "record";
        EXPECT_EQ(Logs().find(secret), std::string::npos) << "console";
    }
}

TEST_F(DevServerTest, WithoutAStateFileTheStateIsInMemoryAndGoneAtRestart) {
    configure_ = [](DevServerOptions& o) { o.statePath.clear(); };
    // The fixture's first server has already written this file. It is removed so that the
    // directory listing at the end shows only what the servers without a state path leave.
    std::filesystem::remove(dir_ + "/state.db");
    ASSERT_TRUE(Restart());
    ASSERT_EQ(Signup("passing", "passing-pass", bi::kChannelGeneral).signup_result(), 1);
    ASSERT_TRUE(Login("passing", "passing-pass").success());
    // The account worked a moment ago on the previous server, so the refused login below comes
    // from the lost state and not from a failed sign-up.
    ASSERT_TRUE(Restart());
    EXPECT_FALSE(Login("passing", "passing-pass").success());
    EXPECT_TRUE(Login(kUser, kPassword).success());  // seeded afresh
    // Stopped before the directory is listed, so files written at shutdown would be found too.
    server_->Stop();
    // Nothing but the certificate pair and the record is written.
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "devserver-cert.pem" || name == "devserver-key.pem" || name == "record.jsonl")
            << name;
    }
}

}  // namespace
}  // namespace devserver
