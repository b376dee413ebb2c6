// Answers of the result screens: the gasha box's draw. The game end and the rank-up's pride
// message add their rows here with their screens; until then those commands close.

#include "devserver/DevHandlers.h"
#include "protocol_zolt/category.pb.h"
#include "protocol_zolt/info.pb.h"
#include "protocol_zolt/packet.pb.h"

namespace devserver {
namespace {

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
    rows->push_back({pt::REQUEST_GASHA_SELECT, DevAccess::kSession, Gasha});
}

}  // namespace devserver
