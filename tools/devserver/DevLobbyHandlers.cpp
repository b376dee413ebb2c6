// Answers of the lobby screens: the ranking hub's refresh, its notice list, the game
// preparation's start and the my-info screen's profile update.

#include "devserver/DevHandlers.h"
#include "protocol_zolt/category.pb.h"
#include "protocol_zolt/info.pb.h"
#include "protocol_zolt/packet.pb.h"

namespace devserver {
namespace {

bool Ranking(DevCall& call) {
    bp::PmRequestRanking req;
    Player p;
    if (!req.ParseFromString(call.body) || !call.state.FindPlayer(call.uid, &p)) return false;
    bp::PmResponseRanking res;
    res.mutable_ranking_list();
    for (int64_t f : call.state.Friends(call.uid)) {
        Player friendRow;
        if (!call.state.FindPlayer(f, &friendRow)) continue;
        bi::RankingInfo* entry = res.mutable_ranking_list()->add_ranking_info_list();
        FillRanking(friendRow, entry);
        FillRankingNumber(call.state, entry);
    }
    res.mutable_weekly_ranking_list();
    for (const Player& member : call.state.League(p.weekly_league_id))
        if (member.uid != call.uid)
            FillRanking(member, res.mutable_weekly_ranking_list()->add_ranking_info_list());
    res.set_version(1);
    res.set_weekly_version(1);
    call.reply = ReplyPacket(pt::RESPONSE_RANKING, call.uid, res);
    return true;
}

// Spends a heart and the bought items' price when the player has both, as the client does: the
// gasha's item is free, and the pending gasha item is used up. Refuses otherwise.
bool GameStart(DevCall& call) {
    bp::PmRequestGameStart req;
    Player p;
    if (!req.ParseFromString(call.body) || req.uid() != call.uid || !call.state.FindPlayer(call.uid, &p))
        return false;
    RefillHearts(&p, call.now);
    int32_t bought = req.option();
    if (req.gasha_option() >= 1 && req.gasha_option() <= 8) bought &= ~(1 << req.gasha_option());
    const int32_t price = OptionPrice(bought);
    call.state.SetPendingGasha(call.uid, 0);
    const bool canStart = p.heart >= 1 && p.money >= price;
    if (canStart) {
        if (p.heart == bi::kEnergyRefillMax) p.last_energy_inc_time = call.now;
        p.heart -= 1;
        p.money -= price;
    }
    call.state.UpdatePlayer(p);
    bp::PmResponseGameStart res;
    res.set_uid(call.uid);
    res.set_can_start(canStart);
    call.reply = ReplyPacket(pt::RESPONSE_GAME_START, call.uid, res);
    return true;
}

bool NoticeList(DevCall& call) {
    bp::PmRequestNoticeList req;
    if (!req.ParseFromString(call.body) || req.uid() != call.uid) return false;
    bp::PmResponseNoticeList res;
    bi::NoticeLayerList* list = res.mutable_notice_layer_list();
    list->set_game_id(bi::kLomariZolt);
    // Two notices, the second without an id (shown every day), and an event entry, which the
    // client ignores. Only http or https addresses.
    bi::NoticeLayer* welcome = list->add_notice_layer_list();
    welcome->set_notice_layer_type(bi::kNoticeDefault);
    welcome->set_notice_id("welcome");
    welcome->set_notice_data(call.noticeBase + "/notice/welcome");
    bi::NoticeLayer* daily = list->add_notice_layer_list();
    daily->set_notice_layer_type(bi::kNoticeDefault);
    daily->set_notice_data(call.noticeBase + "/notice/daily");
    bi::NoticeLayer* event = list->add_notice_layer_list();
    event->set_notice_layer_type(bi::kNoticeEvent);
    event->set_notice_id("event");
    event->set_notice_data(call.noticeBase + "/notice/event");
    call.reply = ReplyPacket(pt::RESPONSE_NOTICE_LIST, call.uid, res);
    return true;
}

// The longest region name kept; a longer one is left out of the update.
constexpr size_t kMaxRegionBytes = 256;
constexpr int32_t kDefaultPictures = 17;

// Keeps what the update carries for the next connect; a photo only when it is a default picture.
bool UserInfoUpdate(DevCall& call) {
    bp::PmRequestUserInfoUpdate req;
    if (!req.ParseFromString(call.body) || req.uid() != call.uid) return false;
    Profile changes;
    changes.has_gender = req.has_is_man();
    changes.is_man = req.is_man();
    changes.has_birth_year = req.has_birth_year();
    changes.birth_year = req.birth_year();
    changes.has_region = req.has_region_string() && req.region_string().size() <= kMaxRegionBytes;
    changes.region = req.region_string();
    const bi::Photo& photo = req.user_photo();
    changes.has_photo = req.has_user_photo() && photo.photo_type() == bi::kPhotoTypeDefault &&
                        photo.has_default_num() && photo.default_num() >= 0 &&
                        photo.default_num() < kDefaultPictures;
    changes.photo_num = photo.default_num();
    if (!call.state.UpdateProfile(call.uid, changes)) call.result = "profile not stored";
    call.reply = ReplyPacket(pt::RESPONSE_USER_INFO_UPDATE, call.uid, bp::PmResponseUserInfoUpdate());
    return true;
}

}  // namespace

void AddLobbyHandlers(std::vector<DevHandlerRow>* rows) {
    rows->push_back({pt::REQUEST_RANKING, DevAccess::kSession, Ranking});
    rows->push_back({pt::REQUEST_GAME_START, DevAccess::kSession, GameStart});
    rows->push_back({pt::REQUEST_NOTICE_LIST, DevAccess::kSession, NoticeList});
    rows->push_back({pt::REQUEST_USER_INFO_UPDATE, DevAccess::kSession, UserInfoUpdate});
}

}  // namespace devserver
