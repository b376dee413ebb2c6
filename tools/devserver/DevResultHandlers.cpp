// Answers of the result screens: the game end. The rank-up's pride message and the gasha box's
// draw add their rows here with their screens; until then those commands close.

#include "devserver/DevHandlers.h"
#include "protocol_zolt/category.pb.h"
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

}  // namespace

void AddResultHandlers(std::vector<DevHandlerRow>* rows) {
    rows->push_back({pt::GAME_FINISHED, DevAccess::kSession, GameFinished});
}

}  // namespace devserver
