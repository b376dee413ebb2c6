#include "devserver/DevGameHandler.h"

#include <cstring>

#include "devserver/DevCrypto.h"
#include "network/TarvoPacket.h"
#include "protocol_zolt/category.pb.h"
#include "protocol_zolt/info.pb.h"
#include "protocol_zolt/packet.pb.h"

namespace devserver {
namespace {

constexpr uint16_t kToServer = 0;
constexpr uint16_t kToClient = 1;
constexpr uint16_t kResendType = 0xFFFE;
constexpr uint16_t kResendCommand = 0xFFFF;
constexpr int kTokenSize = TarvoPacket::kTokenSize;
constexpr int64_t kEnergyIncTime = bi::kEnergyIncTime;
constexpr int32_t kEnergyMax = bi::kEnergyRefillMax;
// Login channels whose accounts get a password issued by the server at sign-up.
bool IsChannelLogin(int32_t loginType) { return loginType == bi::kChannel91 || loginType == bi::kChannelUC; }

std::string JsonEscape(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(static_cast<char>(c));
        } else if (c < 0x20) {
            static const char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

template <class Msg>
std::string Packet(uint16_t command, int64_t uid, const Msg& msg) {
    const std::string body = msg.SerializeAsString();
    TarvoPacket header(kToClient, command, static_cast<uint32_t>(TarvoPacket::kHeaderSize + body.size()), 0, uid);
    std::string out(reinterpret_cast<const char*>(&header), TarvoPacket::kHeaderSize);
    return out + body;
}

void FillPhoto(int64_t uid, bi::Photo* photo) {
    photo->set_photo_type(bi::kPhotoTypeDefault);
    photo->set_default_num(static_cast<int32_t>(uid % 17));
}

void FillRanking(const Player& p, bi::RankingInfo* info) {
    info->set_uid(p.uid);
    info->set_name(p.name);
    info->set_score(p.score);
    FillPhoto(p.uid, info->mutable_photo());
}

}  // namespace

int32_t ItemPrice(int item) {
    static const int32_t kPrices[] = {0, 30, 40, 50, 35, 45};
    return item >= 1 && item <= 5 ? kPrices[item] : 0;
}

int32_t OptionPrice(int32_t option) {
    int32_t total = 0;
    for (int item = 1; item < 32; ++item)
        if (static_cast<uint32_t>(option) & (1u << item)) total += ItemPrice(item);
    return total;
}

void DevGameHandler::RefillHearts(Player* p, int64_t now) {
    if (p->heart >= kEnergyMax) return;
    const int64_t passed = now - p->last_energy_inc_time;
    if (passed < kEnergyIncTime) return;
    const int64_t gained = passed / kEnergyIncTime;
    if (p->heart + gained >= kEnergyMax) {
        p->heart = kEnergyMax;
        p->last_energy_inc_time = now;
    } else {
        p->heart += static_cast<int32_t>(gained);
        p->last_energy_inc_time += gained * kEnergyIncTime;
    }
}

bool DevGameHandler::Handle(const uint8_t* header, const std::string& body, std::string* reply,
                            std::string* record) {
    const uint16_t type = TarvoPacket::Read16(header + TarvoPacket::kTypeOffset);
    const uint16_t command = TarvoPacket::Read16(header + TarvoPacket::kCommandOffset);
    const uint32_t sequence = TarvoPacket::Read32(header + TarvoPacket::kSequenceOffset);
    const int64_t uid = static_cast<int64_t>(TarvoPacket::Read64(header + TarvoPacket::kUidOffset));
    const std::string token(reinterpret_cast<const char*>(header + TarvoPacket::kTokenOffset), kTokenSize);
    std::string userId;  // named in the record for logins and sign-ups
    auto finish = [&](bool ok, const std::string& result) {
        *record = "{\"command\":" + std::to_string(command) + ",\"uid\":" + std::to_string(uid) +
                  ",\"sequence\":" + std::to_string(sequence) + ",\"result\":\"" + JsonEscape(result) + "\"" +
                  (userId.empty() ? std::string() : ",\"user_id\":\"" + JsonEscape(userId) + "\"") + "}";
        if (!ok)
            log_("devserver: closed the connection of command " + std::to_string(command) + " uid " +
                 std::to_string(uid) + ": " + result);
        return ok;
    };

    if (type == kResendType && command == kResendCommand) {
        Session s;
        if (!state_.FindSession(uid, &s) || s.token != token || s.last_reply.empty())
            return finish(false, "no reply to send again");
        *reply = s.last_reply;
        return finish(true, "resent");
    }
    if (type != kToServer) return finish(false, "bad packet type");

    if (command == pt::REQUEST_CONNECT) {
        bool matched = false;
        const bool ok = Connect(body, reply, &userId, &matched);
        // The record says whether the password matched, never what it was.
        return finish(ok, !ok ? "bad body" : matched ? "ok, password matched" : "refused, no credential matched");
    }
    if (command == pt::REQUEST_SIGN_UP) {
        const bool ok = Signup(body, reply, &userId);
        return finish(ok, ok ? "ok" : "bad body");
    }

    // Every other request runs in a session: its token and a sequence above the last one.
    Session session;
    if (!state_.FindSession(uid, &session) || session.token != token) return finish(false, "bad token");
    if (sequence <= session.last_sequence) return finish(false, "stale sequence");
    bool ok = false;
    switch (command) {
        case pt::REQUEST_RANKING: ok = Ranking(uid, body, reply); break;
        case pt::REQUEST_GAME_START: ok = GameStart(uid, body, reply); break;
        case pt::REQUEST_NOTICE_LIST: ok = NoticeList(uid, body, reply); break;
        default:
            session.last_reply.clear();
            state_.SaveSession(session);
            return finish(false, "unknown command");
    }
    if (!ok) {
        // The re-send of a request that got no reply must not get another request's reply.
        session.last_reply.clear();
        state_.SaveSession(session);
        return finish(false, "bad body");
    }
    session.last_sequence = sequence;
    session.last_reply = *reply;
    state_.SaveSession(session);
    return finish(true, "ok");
}

bool DevGameHandler::Connect(const std::string& body, std::string* reply, std::string* userId, bool* matched) {
    bp::PmRequestConnect req;
    if (!req.ParseFromString(body)) return false;
    *userId = req.user_id();
    const int64_t now = clock_();
    bp::PmBasicInfo res;
    res.set_sync_time(now);
    Player p;
    const bool known = state_.FindPlayerById(req.user_id(), &p) &&
                       VerifyPassword(req.password(), state_.PasswordHash(p.uid));
    *matched = known;
    if (!known) {
        res.set_success(false);
        res.set_secure_token(std::string(kTokenSize, '\0'));
        *reply = Packet(pt::BASIC_INFO, -1, res);
        return true;
    }
    RefillHearts(&p, now);
    p.last_login_time = now;
    state_.UpdatePlayer(p);

    Session session;
    session.uid = p.uid;
    session.token = RandomBytes(kTokenSize);
    if (session.token.size() != static_cast<size_t>(kTokenSize)) return false;
    session.last_sequence = 0;

    res.set_success(true);
    res.set_secure_token(session.token);
    bi::BasicInfo* info = res.mutable_basic_info();
    bi::UserInfo* user = info->mutable_user_info();
    user->set_uid(p.uid);
    user->set_id(p.user_id);
    user->set_name(p.name);
    user->set_phone_number("");
    user->set_cash(p.cash);
    FillPhoto(p.uid, user->mutable_photo_thumbnail());
    bi::GameInfo* game = info->mutable_game_info();
    game->set_game_id(bi::kLomariZolt);
    game->set_level(p.level);
    game->set_exp(p.exp);
    game->set_money(p.money);
    game->set_heart(p.heart);
    game->set_last_energy_inc_time(p.last_energy_inc_time);
    game->set_weekly_league_id(p.weekly_league_id);
    game->set_last_login_time(p.last_login_time);

    // The client appends the player's own entry to both lists itself.
    bi::RankingInfoList* ranking = info->mutable_ranking_info_list();
    for (int64_t f : state_.Friends(p.uid)) {
        Player friendRow;
        if (!state_.FindPlayer(f, &friendRow)) continue;
        info->mutable_friend_list()->add_friend_uids(f);
        FillRanking(friendRow, ranking->add_ranking_info_list());
    }
    bi::RankingInfoList* weekly = info->mutable_weekly_ranking_info_list();
    for (const Player& member : state_.League(p.weekly_league_id))
        if (member.uid != p.uid) FillRanking(member, weekly->add_ranking_info_list());
    for (const HeartMessageRow& h : state_.HeartMessages(p.uid)) {
        bi::HeartMessage* m = info->mutable_heart_message_list()->add_heart_message_list();
        m->set_uid(h.from_uid);
        m->set_type(h.type);
    }
    for (const PrideMessageRow& r : state_.PrideMessages(p.uid)) {
        bi::PrideMessage* m = info->mutable_pride_message_list()->add_pride_message_list();
        m->set_sender_uid(r.sender_uid);
        m->set_type(r.type);
        m->set_score(r.score);
        m->set_recv_time(r.recv_time);
    }
    for (int kind = 0; kind < 2; ++kind)
        for (const PriceRow& row : state_.Prices(kind)) {
            bi::PriceInfoList* prices = info->mutable_price_info_list();
            bi::PriceInfo* price = kind == 0 ? prices->add_gold_list() : prices->add_money_list();
            price->set_type(row.type);
            price->set_amount(row.amount);
            price->set_price(row.price);
        }
    info->set_heart_message_box_version(1);
    info->set_pride_message_box_version(1);
    info->set_weekly_ranking_version(1);
    info->set_game_score(p.score);
    info->set_last_week_game_score(p.last_week_score);

    *reply = Packet(pt::BASIC_INFO, p.uid, res);
    session.last_reply = *reply;
    return state_.SaveSession(session);
}

bool DevGameHandler::Signup(const std::string& body, std::string* reply, std::string* userId) {
    bp::PmRequestSignup req;
    if (!req.ParseFromString(body)) return false;
    *userId = req.user_id();
    bp::PmResponseSignup res;
    const bool channel = IsChannelLogin(req.login_type());
    // A channel account's password is issued here; an id account keeps the one it chose.
    const std::string password = channel ? ToHex(RandomBytes(12)) : req.password();
    const bool usable = !req.user_id().empty() && !password.empty();
    const int64_t uid = usable ? state_.AddPlayer(req.user_id(), password, req.name().empty() ? req.user_id() : req.name(),
                                                  req.login_type(), clock_())
                               : 0;
    res.set_signup_result(uid != 0 ? 1 : 2);
    if (uid != 0 && channel) res.set_password(password);
    *reply = Packet(pt::RESPONSE_SIGN_UP, uid != 0 ? uid : -1, res);
    return true;
}

bool DevGameHandler::Ranking(int64_t uid, const std::string& body, std::string* reply) {
    bp::PmRequestRanking req;
    Player p;
    if (!req.ParseFromString(body) || !state_.FindPlayer(uid, &p)) return false;
    bp::PmResponseRanking res;
    res.mutable_ranking_list();
    for (int64_t f : state_.Friends(uid)) {
        Player friendRow;
        if (state_.FindPlayer(f, &friendRow)) FillRanking(friendRow, res.mutable_ranking_list()->add_ranking_info_list());
    }
    res.mutable_weekly_ranking_list();
    for (const Player& member : state_.League(p.weekly_league_id))
        if (member.uid != uid) FillRanking(member, res.mutable_weekly_ranking_list()->add_ranking_info_list());
    res.set_version(1);
    res.set_weekly_version(1);
    *reply = Packet(pt::RESPONSE_RANKING, uid, res);
    return true;
}

bool DevGameHandler::GameStart(int64_t uid, const std::string& body, std::string* reply) {
    bp::PmRequestGameStart req;
    Player p;
    if (!req.ParseFromString(body) || req.uid() != uid || !state_.FindPlayer(uid, &p)) return false;
    const int64_t now = clock_();
    RefillHearts(&p, now);
    const int32_t price = OptionPrice(req.option());
    const bool canStart = p.heart >= 1 && p.money >= price;
    if (canStart) {
        if (p.heart == kEnergyMax) p.last_energy_inc_time = now;
        p.heart -= 1;
        p.money -= price;
    }
    state_.UpdatePlayer(p);
    bp::PmResponseGameStart res;
    res.set_uid(uid);
    res.set_can_start(canStart);
    *reply = Packet(pt::RESPONSE_GAME_START, uid, res);
    return true;
}

bool DevGameHandler::NoticeList(int64_t uid, const std::string& body, std::string* reply) {
    bp::PmRequestNoticeList req;
    if (!req.ParseFromString(body) || req.uid() != uid) return false;
    bp::PmResponseNoticeList res;
    bi::NoticeLayerList* list = res.mutable_notice_layer_list();
    list->set_game_id(bi::kLomariZolt);
    // Two notices, the second without an id (shown every day), and an event entry, which the
    // client ignores. Only http or https addresses.
    bi::NoticeLayer* welcome = list->add_notice_layer_list();
    welcome->set_notice_layer_type(bi::kNoticeDefault);
    welcome->set_notice_id("welcome");
    welcome->set_notice_data(noticeBase_ + "/notice/welcome");
    bi::NoticeLayer* daily = list->add_notice_layer_list();
    daily->set_notice_layer_type(bi::kNoticeDefault);
    daily->set_notice_data(noticeBase_ + "/notice/daily");
    bi::NoticeLayer* event = list->add_notice_layer_list();
    event->set_notice_layer_type(bi::kNoticeEvent);
    event->set_notice_id("event");
    event->set_notice_data(noticeBase_ + "/notice/event");
    *reply = Packet(pt::RESPONSE_NOTICE_LIST, uid, res);
    return true;
}

}  // namespace devserver
