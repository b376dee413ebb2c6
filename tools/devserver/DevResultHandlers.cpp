// Answers of the result screens: the game end and the gasha box's draw. The rank-up's pride
// message adds its row here with its screen; until then that command closes.

#include "devserver/DevHandlers.h"
#include "protocol_zolt/category.pb.h"
#include "protocol_zolt/info.pb.h"
#include "protocol_zolt/packet.pb.h"

namespace devserver {
namespace {

// Keeps a better score as the player's best (the weekly league ranks by it too); the reply has
// no payload. The client computes the score: a plausibility check belongs to a real server.
bool GameFinished(DevCall& call) {
    bp::PmRequestGameFinished req;
    Player p;
    if (!req.ParseFromString(call.body) || req.uid() != call.uid || !call.state.FindPlayer(call.uid, &p))
        return false;
    if (req.score() > p.score) {
        p.score = req.score();
        call.state.UpdatePlayer(p);
    }
    call.result = "score " + std::to_string(req.score());
    call.reply = ReplyPacket(pt::RESPONSE_GAME_FINISHED, call.uid, bp::PmResponseGameFinished());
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
    rows->push_back({pt::REQUEST_GASHA_SELECT, DevAccess::kSession, Gasha});
}

}  // namespace devserver
