// Answers of the social screens: heart sending, the gift box, last week's results, the friend
// sync of the address book, invitations and adding a friend by uid or account id. Phone numbers
// never go into the request record.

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

// The player's received hearts, oldest first; the version is the number of messages, so the list is
// left out when the client already holds that many.
bool EnergyMessageList(DevCall& call) {
    bp::PmRequestEnergyMessageList req;
    if (!req.ParseFromString(call.body) || req.uid() != call.uid) return false;
    const std::vector<HeartMessageRow> rows = call.state.HeartMessages(call.uid);
    const int32_t version = static_cast<int32_t>(rows.size());
    bp::PmResponseEnergyMessageList res;
    res.set_version(version);
    if (req.version() != version) {
        bi::HeartMessageList* list = res.mutable_heart_message_list();
        for (const HeartMessageRow& row : rows) {
            bi::HeartMessage* m = list->add_heart_message_list();
            m->set_uid(row.from_uid);
            m->set_type(row.type);
        }
    }
    call.reply = ReplyPacket(pt::RESPONSE_ENERGY_MESSAGE_LIST, call.uid, res);
    return true;
}

// Takes the heart at the key's position: one heart more for the player, the message gone.
bool MessageUse(DevCall& call) {
    bp::PmRequestMessageUse req;
    Player p;
    if (!req.ParseFromString(call.body) || req.uid() != call.uid || !call.state.FindPlayer(call.uid, &p))
        return false;
    const bool used = call.state.RemoveHeartMessage(call.uid, req.key());
    if (used) {
        ++p.heart;
        call.state.UpdatePlayer(p);
    }
    bp::PmResponseMessageUse res;
    res.set_result(used ? 1 : 0);
    call.reply = ReplyPacket(pt::RESPONSE_MESSAGE_USE, call.uid, res);
    return true;
}

// Every player whose phone number is among the contacts becomes the sender's friend.
bool SyncFriends(DevCall& call) {
    bp::PmRequestSyncFriends req;
    if (!req.ParseFromString(call.body) || req.uid() != call.uid) return false;
    int added = 0;
    for (const bi::Contact& contact : req.contact_list()) {
        if (!contact.has_number() || contact.number().empty()) continue;
        for (int64_t uid : call.state.PlayersWithPhone(contact.number()))
            if (uid != call.uid && call.state.AddFriends(call.uid, uid)) ++added;
    }
    call.result = "ok, " + std::to_string(added) + " friends added";
    call.reply = ReplyPacket(pt::RESPONSE_SYNC_FRIEND, call.uid, bp::PmResponseSyncFriends());
    return true;
}

// An invitation: the heart the client credits itself, after the refill it brings up to date.
bool InviteSend(DevCall& call) {
    bp::PmRequestInviteSend req;
    Player p;
    if (!req.ParseFromString(call.body) || req.uid() != call.uid || !call.state.FindPlayer(call.uid, &p))
        return false;
    RefillHearts(&p, call.now);
    ++p.heart;
    call.state.UpdatePlayer(p);
    bp::PmResponseInviteSend res;
    res.set_result(1);
    call.reply = ReplyPacket(pt::RESPONSE_INVITE_SEND, call.uid, res);
    return true;
}

// A known player other than the sender, not yet a friend, becomes one.
bool AddFriend(DevCall& call, const Player* target) {
    const bool added = target && target->uid != call.uid && call.state.AddFriends(call.uid, target->uid);
    call.result = added ? "ok, added" : "refused";
    return added;
}

bool AddFriendByUid(DevCall& call) {
    bp::PmRequestAddFriendByUID req;
    if (!req.ParseFromString(call.body) || req.uid() != call.uid) return false;
    Player target;
    const bool known = call.state.FindPlayer(req.target_uid(), &target);
    bp::PmResponseAddFriendByUID res;
    res.set_is_success(AddFriend(call, known ? &target : nullptr));
    call.reply = ReplyPacket(pt::RESPONSE_ADD_FRIEND_BY_UID, call.uid, res);
    return true;
}

bool AddFriendById(DevCall& call) {
    bp::PmRequestAddFriendByID req;
    if (!req.ParseFromString(call.body) || req.uid() != call.uid) return false;
    Player target;
    const bool known = call.state.FindPlayerById(req.target_id(), &target);
    bp::PmResponseAddFriendByID res;
    res.set_is_success(AddFriend(call, known ? &target : nullptr));
    call.reply = ReplyPacket(pt::RESPONSE_ADD_FRIEND_BY_ID, call.uid, res);
    return true;
}

}  // namespace

void AddSocialHandlers(std::vector<DevHandlerRow>* rows) {
    rows->push_back({pt::REQUSET_LAST_WEEK_RANK, DevAccess::kSession, &LastWeek});
    rows->push_back({pt::REQUEST_HEART_SEND_V1, DevAccess::kSession, HeartSend});
    rows->push_back({pt::REQUEST_ENERGY_MESSAGE_LIST, DevAccess::kSession, &EnergyMessageList});
    rows->push_back({pt::REQUEST_MESSAGE_USE, DevAccess::kSession, &MessageUse});
    rows->push_back({pt::REQUEST_SYNC_FRIEND, DevAccess::kSession, &SyncFriends});
    rows->push_back({pt::REQUEST_INVITE_SEND, DevAccess::kSession, &InviteSend});
    rows->push_back({pt::REQUEST_ADD_FRIEND_BY_UID, DevAccess::kSession, &AddFriendByUid});
    rows->push_back({pt::REQUEST_ADD_FRIEND_BY_ID, DevAccess::kSession, &AddFriendById});
}

}  // namespace devserver
