// The player model's three requests to the game server: the login, the ranking refresh and the
// game-start notice, and what their replies change.

#include "engine/actions/ActionInstant.h"
#include "engine/base/UserDefault.h"
#include "foundation/TimeUtil.h"
#include "net/RetainedRef.h"
#include "net/SendZoltPacket.h"
#include "play/GameLogic.h"
#include "protocol_zolt/packet.pb.h"
#include "shell/DataManager.h"
#include "shell/Migration.h"
#include "shell/SceneManager.h"
#include "shell/UserInfo.h"

namespace {

const char* const kKeyRankSync = "rank_sync";
const char* const kKeySelectedGasha = "selected_gasha";

// Both the login and the ranking reply stamp the local clock here, so a successful login counts as
// a ranking refresh too.
void StoreRankSync() {
    engine::UserDefault::getInstance()->setInteger64ForKey(kKeyRankSync, static_cast<long long>(scl::GetTime()));
}

void Run(const RetainedRef<engine::CallFunc>& action) {
    if (action) action->execute();
}

}  // namespace

// The completion runs after OnConnectResponse whether the login was accepted or refused, so it has
// to look at the login state to tell the two apart.
void UserInfo::LoadingUserInfo(const std::string& user_id, const std::string& password, engine::Layer*,
                               engine::CallFunc* done, int) {
    bp::PmRequestConnect request;
    request.set_game_id(bi::kLomariZolt);
    request.set_user_id(user_id);
    request.set_password(password);
    request.set_pg_type(static_cast<bi::ChannelType>(Migration::GetPGChannel()));
    request.set_login_type(static_cast<bi::ChannelType>(Migration::GetLoginChannel()));
    request.set_device_type(static_cast<bi::DeviceType>(Migration::GetDeviceType()));
    // The callback captures this holder by value, so the action is still there when the reply
    // arrives after this method has returned.
    const RetainedRef<engine::CallFunc> retained(done);
    SendZoltPacket<bp::PmBasicInfo>(request, [retained](bp::PmBasicInfo& reply) {
        UserInfo::instance()->OnConnectResponse(reply);
        Run(retained);
    }, true);
}

// Records and lists are replaced only when the reply carries them; each release_ call hands the
// message's object over to its new holder. Plain values such as the scores and the event URL are
// overwritten every time, with the field's default if the reply left them out.
void UserInfo::OnConnectResponse(bp::PmBasicInfo& reply) {
    // A refused login changes only the login state: records, token and ranking stamp stay as they
    // were.
    if (!reply.success()) {
        login_state_ = false;
        return;
    }
    StoreRankSync();
    login_state_ = true;
    // For an absent message mutable_ creates an empty one, so the pointer is not null and the has_
    // checks below are simply false.
    bi::BasicInfo* info = reply.mutable_basic_info();
    // A reply without a record keeps the one held: screens read them after every login.
    if (info->has_user_info()) set_user_info(info->release_user_info());
    if (info->has_game_info()) set_game_info(info->release_game_info());
    // Server time minus local time, so adding it to the local clock gives server time. With a sync
    // time of 1000 and a local clock of 940 it is 60; a local clock running ahead makes it
    // negative, hence the signed cast.
    server_time_offset_ = reply.sync_time() - static_cast<int64_t>(scl::GetTime());
    game_score_ = info->game_score();
    last_week_game_score_ = info->last_week_game_score();
    if (info->has_animal_ranking_info()) SetAnimalRankingInfoList(info->release_animal_ranking_info());
    if (info->has_ranking_info_list()) UpdateRankingInfoList(info->release_ranking_info_list());
    if (info->has_weekly_ranking_info_list()) UpdateWeeklyRankingInfoList(info->release_weekly_ranking_info_list());
    if (info->has_friend_list()) set_friend_list(info->release_friend_list());
    if (info->has_heart_message_list())
        UpdateHeartMessageList(info->release_heart_message_list(), info->heart_message_box_version());
    if (info->has_pride_message_list())
        UpdatePrideMessageList(info->release_pride_message_list(), info->pride_message_box_version());
    if (info->has_price_info_list()) DataManager::instance()->SetPriceInfo(info->release_price_info_list());
    // Only ever raised here: a later reply without the flag leaves an earlier true in place.
    if (info->has_need_last_week() && info->need_last_week()) need_last_week_ = true;
    event_url_ = info->event_url();
    SetToken(reply.secure_token().data(), reply.secure_token().size());
    // Runs after the user record above was replaced, so the network object gets the uid as it
    // stands after this login.
    CSingleton<MobileNetwork>::Get()->set_uid(uid());
}

void UserInfo::RefreshRankingInfo(engine::CallFunc* completion) {
    bp::PmRequestRanking request;
    request.set_game_id(bi::kLomariZolt);
    request.set_uid(uid());
    request.set_ranking_version(GetRankingVersion());
    const RetainedRef<engine::CallFunc> retained(completion);
    SendZoltPacket<bp::PmResponseRanking>(request, [retained](bp::PmResponseRanking& reply) {
        UserInfo::instance()->OnRankingResponse(reply);
        Run(retained);
    }, true);
}

// A list missing from the reply keeps the one held, and the stamp is written even if neither list
// came.
void UserInfo::OnRankingResponse(bp::PmResponseRanking& reply) {
    if (reply.has_ranking_list()) UpdateRankingInfoList(reply.release_ranking_list());
    if (reply.has_weekly_ranking_list()) UpdateWeeklyRankingInfoList(reply.release_weekly_ranking_list());
    StoreRankSync();
}

void UserInfo::CheckHeartForStart(engine::Node*, engine::CallFunc* onStart, engine::CallFunc*) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    bp::PmRequestGameStart request;
    request.set_game_id(bi::kLomariZolt);
    request.set_uid(uid());
    request.set_option(GameLogic::instance()->currentOption());
    // Read before the reset below, so the request carries the player's choice; 0 stands in when
    // nothing is stored.
    request.set_gasha_option(store->getIntegerForKey(kKeySelectedGasha, 0));
    SendZoltPacket<bp::PmResponseGameStart>(request, [](bp::PmResponseGameStart& reply) {
        UserInfo::instance()->OnGameStartResponse(reply);
    }, true);
    // The spending and the start action follow the send directly and do not wait for the callback.
    DecreaseJuksoon();
    DecreaseHeart();
    // A selection lasts for one start. It is flushed before the start action runs, so the next
    // start reads 0 unless a new choice is stored.
    store->setIntegerForKey(kKeySelectedGasha, 0);
    store->flush();
    if (onStart) onStart->execute();
}

void UserInfo::OnGameStartResponse(bp::PmResponseGameStart& reply) {
    // The start was spent locally already; the server's answer changes nothing.
    (void)reply.can_start();
}

void UserInfo::returnLoginScene() { SceneManager::instance()->ChangeScene(SCENE_SIGNUP); }
