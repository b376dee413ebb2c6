// Answers of the social screens: heart sending and last week's results. The gift box, friend sync, friend
// search and invitations add their rows here with their screens; until then those commands close.

#include "devserver/DevHandlers.h"
#include "protocol_zolt/category.pb.h"
#include "protocol_zolt/info.pb.h"
#include "protocol_zolt/packet.pb.h"

namespace devserver {
namespace {

// What the client pays itself for a heart sent.
const int32_t kHeartSendReward = 8;
const int32_t kHeartMessageType = 100;

// The sender gets the reward, the friend a heart message (friends of uid 1000 and more only:
// below that the client sends nothing).
bool HeartSend(DevCall& call) {
    bp::PmRequestHeartSendv1 req;
    Player p;
    if (!req.ParseFromString(call.body) || req.uid() != call.uid || !call.state.FindPlayer(call.uid, &p))
        return false;
    Player friendRow;
    const bool known = call.state.FindPlayer(req.fuid(), &friendRow);
    if (known) {
        p.money += kHeartSendReward;
        call.state.UpdatePlayer(p);
        call.state.AddHeartMessage(req.fuid(), call.uid, kHeartMessageType);
    }
    bp::PmResponseHeartSendv1 res;
    res.set_result(known ? 1 : 0);
    res.set_result_money(p.money);
    res.set_get_money(known ? kHeartSendReward : 0);
    call.reply = ReplyPacket(pt::RESPONSE_HEART_SEND_V1, call.uid, res);
    return true;
}

// The friends' scores of last week; the player is no longer due to see them.
bool LastWeek(DevCall& call) {
    bp::PmRequestLastWeek req;
    if (!req.ParseFromString(call.body) || req.uid() != call.uid) return false;
    bp::PmResponseLastWeek res;
    res.set_success(true);
    res.mutable_ranking_list();
    for (int64_t f : call.state.Friends(call.uid)) {
        Player friendRow;
        if (!call.state.FindPlayer(f, &friendRow)) continue;
        bi::LastRankingInfo* e = res.mutable_ranking_list()->add_ranking_info_list();
        e->set_uid(f);
        e->set_score(friendRow.last_week_score);
    }
    call.state.SetLastWeekDue(call.uid, false);
    call.reply = ReplyPacket(pt::RESPONSE_LAST_WEEK_RANK, call.uid, res);
    return true;
}

}  // namespace

void AddSocialHandlers(std::vector<DevHandlerRow>* rows) {
    rows->push_back({pt::REQUSET_LAST_WEEK_RANK, DevAccess::kSession, &LastWeek});
    rows->push_back({pt::REQUEST_HEART_SEND_V1, DevAccess::kSession, HeartSend});
}

}  // namespace devserver
