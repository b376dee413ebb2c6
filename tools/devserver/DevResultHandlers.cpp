// Answers of the result screens: the game end, which books the result chain's local credits
// with the client's own tables, the pride messages of a rank-up and the gasha box's draw.

#include <algorithm>

#include "LevelTables.h"
#include "devserver/DevHandlers.h"
#include "protocol_zolt/category.pb.h"
#include "protocol_zolt/info.pb.h"
#include "protocol_zolt/packet.pb.h"

namespace devserver {
namespace {}  // namespace

void BookGameResult(Player& p, uint32_t score) {
    p.exp += static_cast<int32_t>(RewardExp(score));
    p.money += static_cast<int32_t>(RewardJuksoon(score));
    if (!ReachesLevelUp(p.level, p.exp)) return;
    p.exp -= LevelExp(p.level);
    p.level += 1;
    p.cash += LevelUpBonusGold(p.channel);
    if (p.heart <= kLevelUpHeartLimit) {
        p.heart = kLevelUpHearts;
        p.last_energy_inc_time = 0;
    }
}

namespace {

// Keeps a better score as the player's best (the weekly league ranks by it too) and books what
// the client credits after the game: the score's experience and juksoon, and a level-up when the
// experience reaches the level's entry. The reply has no payload. The client computes the score:
// a plausibility check belongs to a real server.
bool GameFinished(DevCall& call) {
    bp::PmRequestGameFinished req;
    Player p;
    if (!req.ParseFromString(call.body) || req.uid() != call.uid || !call.state.FindPlayer(call.uid, &p))
        return false;
    if (req.score() > p.score) p.score = req.score();
    if (p.uid != 0) BookGameResult(p, static_cast<uint32_t>(req.score()));
    call.state.UpdatePlayer(p);
    call.result = "score " + std::to_string(req.score());
    call.reply = ReplyPacket(pt::RESPONSE_GAME_FINISHED, call.uid, bp::PmResponseGameFinished());
    return true;
}

// One pride message per listed friend, each with its own type, from the sender with its best
// score; the friend's next connect shows them. Lists of unequal length pair up to the shorter.
bool SendPrideMessage(DevCall& call) {
    bp::PmRequestSendPrideMessage req;
    if (!req.ParseFromString(call.body) || req.uid() != call.uid) return false;
    const int n = std::min(req.friend_uid_list_size(), req.type_list_size());
    for (int i = 0; i < n; ++i)
        call.state.AddPrideMessage(req.friend_uid_list(i), call.uid, req.type_list(i), req.score(), call.now);
    call.result = "pride " + std::to_string(n);
    call.reply = ReplyPacket(pt::RESPONSE_SEND_PRIDE_MESSAGE, call.uid, bp::PmResponseSendPrideMessage());
    return true;
}

const int32_t kGashaPrice = 1;

// One gold buys an item of the seeded generator, kept for the next game start; without gold
// the draw gives item 0 and costs nothing.
bool Gasha(DevCall& call) {
    bp::PmRequestGashaSelect req;
    Player p;
    if (!req.ParseFromString(call.body) || req.uid() != call.uid || !call.state.FindPlayer(call.uid, &p))
        return false;
    int32_t item = 0;
    if (p.cash >= kGashaPrice) {
        p.cash -= kGashaPrice;
        item = call.state.DrawGashaItem();
        call.state.UpdatePlayer(p);
        call.state.SetPendingGasha(call.uid, item);
    } else {
        call.result = "refused, not enough gold";
    }
    bp::PmResponseGashaSelect res;
    res.mutable_gasha_result()->set_game_item_type(static_cast<bi::GameItemType>(item));
    res.mutable_gasha_result()->set_cash(p.cash);
    call.reply = ReplyPacket(pt::RESPONSE_GASHA_SELECT, call.uid, res);
    return true;
}

}  // namespace

void AddResultHandlers(std::vector<DevHandlerRow>* rows) {
    rows->push_back({pt::GAME_FINISHED, DevAccess::kSession, GameFinished});
    rows->push_back({pt::REQUEST_SEND_PRIDE_MESSAGE, DevAccess::kSession, SendPrideMessage});
    rows->push_back({pt::REQUEST_GASHA_SELECT, DevAccess::kSession, Gasha});
}

}  // namespace devserver
