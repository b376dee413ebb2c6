// Answers of the entry screens: the login (connect), the sign-up, the account migration and the
// game-master console.

#include "devserver/DevCrypto.h"
#include "devserver/DevHandlers.h"
#include "network/TarvoPacket.h"
#include "protocol_zolt/category.pb.h"
#include "protocol_zolt/info.pb.h"
#include "protocol_zolt/packet.pb.h"

namespace devserver {
namespace {

constexpr int kTokenSize = TarvoPacket::kTokenSize;

// Login channels whose accounts get a password issued by the server at sign-up.
bool IsChannelLogin(int32_t loginType) {
    return loginType == bi::kChannel91 || loginType == bi::kChannelUC;
}

// The player's whole state at login, with a fresh session. The session keeps no reply: a
// re-send of the connect carries no token and so is never bound to it.
bool Connect(DevCall& call) {
    bp::PmRequestConnect req;
    if (!req.ParseFromString(call.body)) return false;
    call.userId = req.user_id();
    bp::PmBasicInfo res;
    res.set_sync_time(call.now);
    Player p;
    const bool found = call.state.FindPlayerById(req.user_id(), &p);
    const bool password = found && VerifyPassword(req.password(), call.state.PasswordHash(p.uid));
    // The channel's session token from the login sync logs its account in as well.
    const std::string tokenHash =
        found && !password ? call.state.ChannelTokenHash(req.user_id()) : std::string();
    const bool token = !tokenHash.empty() && VerifyPassword(req.password(), tokenHash);
    const bool known = password || token;
    // The record says which credential matched, never what it was.
    call.result = password ? "ok, password matched"
                  : token  ? "ok, channel token matched"
                           : "refused, no credential matched";
    if (!known) {
        res.set_success(false);
        res.set_secure_token(std::string(kTokenSize, '\0'));
        call.reply = ReplyPacket(pt::BASIC_INFO, -1, res);
        return true;
    }
    // Payments confirmed since the last sync come with the gold.
    if (call.state.FoldRecharges(p.uid) > 0) call.state.FindPlayer(p.uid, &p);
    RefillHearts(&p, call.now);
    p.last_login_time = call.now;
    call.state.UpdatePlayer(p);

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

    // Every list goes out, empty ones too: the client keeps a list the reply leaves out, so a
    // player whose friends or messages are gone would go on seeing them.
    info->mutable_friend_list();
    info->mutable_heart_message_list();
    info->mutable_pride_message_list();
    // The client appends the player's own entry to both lists itself.
    bi::RankingInfoList* ranking = info->mutable_ranking_info_list();
    for (int64_t f : call.state.Friends(p.uid)) {
        Player friendRow;
        if (!call.state.FindPlayer(f, &friendRow)) continue;
        info->mutable_friend_list()->add_friend_uids(f);
        FillRanking(friendRow, ranking->add_ranking_info_list());
    }
    bi::RankingInfoList* weekly = info->mutable_weekly_ranking_info_list();
    for (const Player& member : call.state.League(p.weekly_league_id))
        if (member.uid != p.uid) FillRanking(member, weekly->add_ranking_info_list());
    for (const HeartMessageRow& h : call.state.HeartMessages(p.uid)) {
        bi::HeartMessage* m = info->mutable_heart_message_list()->add_heart_message_list();
        m->set_uid(h.from_uid);
        m->set_type(h.type);
    }
    for (const PrideMessageRow& r : call.state.PrideMessages(p.uid)) {
        bi::PrideMessage* m = info->mutable_pride_message_list()->add_pride_message_list();
        m->set_sender_uid(r.sender_uid);
        m->set_type(r.type);
        m->set_score(r.score);
        m->set_recv_time(r.recv_time);
    }
    for (int kind = 0; kind < 2; ++kind)
        for (const PriceRow& row : call.state.Prices(kind)) {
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
    if (call.state.LastWeekDue(p.uid)) info->set_need_last_week(true);

    call.reply = ReplyPacket(pt::BASIC_INFO, p.uid, res);
    return call.state.SaveSession(session);
}

bool Signup(DevCall& call) {
    bp::PmRequestSignup req;
    if (!req.ParseFromString(call.body)) return false;
    call.userId = req.user_id();
    bp::PmResponseSignup res;
    const bool channel = IsChannelLogin(req.login_type());
    // A channel account's password is issued here; an id account keeps the one it chose.
    const std::string password = channel ? ToHex(RandomBytes(12)) : req.password();
    const bool usable = !req.user_id().empty() && !password.empty();
    const int64_t uid = usable ? call.state.AddPlayer(req.user_id(), password,
                                                      req.name().empty() ? req.user_id() : req.name(),
                                                      req.login_type(), call.now)
                               : 0;
    res.set_signup_result(uid != 0 ? 1 : 2);
    if (uid != 0 && channel) res.set_password(password);
    call.reply = ReplyPacket(pt::RESPONSE_SIGN_UP, uid != 0 ? uid : -1, res);
    return true;
}

// The move of an id account to the channel's account: the stored id and password must match an
// account, which then answers to the channel's id with a new password.
bool AccountMigration(DevCall& call) {
    bp::PmRequestAccountMigration req;
    if (!req.ParseFromString(call.body)) return false;
    call.userId = req.user_id();
    bp::PmResponseAccountMigration res;
    Player p, taken;
    const bool matched = call.state.FindPlayerById(req.user_id(), &p) &&
                         VerifyPassword(req.password(), call.state.PasswordHash(p.uid));
    const bool free = !req.to_user_id().empty() &&
                      (!call.state.FindPlayerById(req.to_user_id(), &taken) || taken.uid == p.uid);
    const std::string password = ToHex(RandomBytes(12));
    const bool moved =
        matched && free && !password.empty() && call.state.SetCredentials(p.uid, req.to_user_id(), password);
    res.set_success(moved);
    if (moved) res.set_password(password);
    call.result = moved     ? "ok, moved"
                  : matched ? "refused, channel id taken"
                            : "refused, no credential matched";
    call.reply = ReplyPacket(pt::RESPONSE_ACCOUNT_MIGRATION, moved ? p.uid : -1, res);
    return true;
}

// A game-master command: accepted from a game-master account only. The reply has no fields and
// the client reads none, so a refusal is the same empty reply; the record tells them apart.
bool GmCommand(DevCall& call) {
    bp::PmRequestGmCommand req;
    if (!req.ParseFromString(call.body) || req.uid() != call.uid) return false;
    call.result = call.state.IsGameMaster(call.uid) ? "ok, game master" : "refused, not a game master";
    call.reply = ReplyPacket(pt::RESPONSE_GM_COMMAND, call.uid, bp::PmResponseGmCommand());
    return true;
}

}  // namespace

void AddEntryHandlers(std::vector<DevHandlerRow>* rows) {
    rows->push_back({pt::REQUEST_CONNECT, DevAccess::kLogin, Connect});
    rows->push_back({pt::REQUEST_SIGN_UP, DevAccess::kOpen, Signup});
    rows->push_back({pt::REQUEST_ACCOUNT_MIGRATION, DevAccess::kOpen, AccountMigration});
    rows->push_back({pt::REQUEST_GM_COMMAND, DevAccess::kSession, GmCommand});
}

}  // namespace devserver
