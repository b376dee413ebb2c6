#pragma once
// The dev game server's answers, one row per request command. DevGameHandler reads the header,
// checks the session where the row asks for one and keeps the reply for a re-send; a row's
// handler only reads the body and builds the reply. The rows live in files grouped by the
// screens that send the requests: a new screen adds its answers as rows to its group.

#include <cstdint>
#include <string>
#include <vector>

#include "devserver/DevState.h"

namespace bi {
class Photo;
class RankingInfo;
}  // namespace bi

namespace devserver {

// One request as a handler sees it.
struct DevCall {
    DevCall(DevState& s, int64_t u, const std::string& b, const std::string& n)
        : state(s), uid(u), body(b), noticeBase(n) {}

    DevState& state;
    int64_t uid;                    // the header's uid (the session's, for session requests)
    const std::string& body;        // the request message's bytes
    const std::string& noticeBase;  // where the notice pages are served
    int64_t now = 0;                // the server clock at the request, in seconds
    std::string reply;              // the whole reply packet, header included
    std::string userId;             // the account id named in the record (logins and sign-ups)
    std::string result = "ok";      // the record's result when the request is answered
};

// Builds call.reply; false when the body is not usable, and the connection closes unanswered.
using DevHandler = bool (*)(DevCall& call);

enum class DevAccess {
    kSession,  // needs the session's token and a sequence above its last one
    kOpen,     // carries no token (sign-up)
    kLogin,    // carries no token and restarts the header uid's session sequence (connect)
};

struct DevHandlerRow {
    uint16_t command;
    DevAccess access;
    DevHandler handle;
};

// The rows of each screen group; every command appears in one row of one group.
void AddEntryHandlers(std::vector<DevHandlerRow>* rows);   // loading, login, sign-up
void AddLobbyHandlers(std::vector<DevHandlerRow>* rows);   // hub, notices, game preparation
void AddResultHandlers(std::vector<DevHandlerRow>* rows);  // game end, rank-up, gasha
void AddShopHandlers(std::vector<DevHandlerRow>* rows);    // heart, money and gold shops
void AddSocialHandlers(std::vector<DevHandlerRow>* rows);  // gifts, hearts, friends, invites

// Books what the client credits after a game of the score: experience and juksoon, then a
// level-up (below level 99) when the experience reaches the level's entry.
void BookGameResult(Player& p, uint32_t score);

// The payment server's confirmation ("/uc/confirm", body "uid=<uid>&order_id=<id>&"): an order
// id the desktop payment stand-in issues for that uid ("desk-<uid>-<amount>-<n>") becomes one
// recharge of the gold offer at that price (offer 0 for amount 0) and answers "success"; a known
// order id answers "success" and books nothing; anything else "fail".
std::string ConfirmRecharge(DevState& state, const std::string& body);

// Helpers of the handlers.

// The 53-byte header of a reply to the client whose body is `bodySize` bytes long.
std::string ReplyHeader(uint16_t command, int64_t uid, size_t bodySize);
// A reply packet: the header and the message's bytes.
template <class Msg>
std::string ReplyPacket(uint16_t command, int64_t uid, const Msg& msg) {
    const std::string body = msg.SerializeAsString();
    return ReplyHeader(command, uid, body.size()) + body;
}

// Item prices in money (items 1 to 5; the others have none).
int32_t ItemPrice(int item);
// The money price of every item set in a game option bit mask.
int32_t OptionPrice(int32_t option);
// Refills hearts by the time passed since the last refill (one per 480 s, up to 5).
void RefillHearts(Player* p, int64_t now);

// The default photo every player shows.
void FillPhoto(int64_t uid, bi::Photo* photo);
// A ranking entry of a player: uid, name, score and photo.
void FillRanking(const Player& p, bi::RankingInfo* info);
// A friend's entry also carries the friend's phone number, when the server has one, so the
// client leaves that contact out of its invitations.
void FillRankingNumber(DevState& state, bi::RankingInfo* info);

}  // namespace devserver
