#pragma once
// The client's model of the logged-in player: the account and game records of the login reply,
// the friends ranking, the weekly league and the server's animal entries, received hearts and
// pride messages, the phone's contacts, the pre-game check answer, and the session token and
// request sequence number every request header carries. Main thread only.
//
// The heart rules: at most 5 hearts, one more every 480 s since the last refill, counted on the
// server's clock (local time plus the offset taken at login).

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/Containers.h"
#include "protocol_zolt/info.pb.h"
#include "shell/ContactsList.h"
#include "shell/HeartMessage.h"
#include "shell/PreGameCheckInfo.h"
#include "shell/PrideMessage.h"

namespace bp {
class PmBasicInfo;
class PmResponseRanking;
class PmResponseGameStart;
}  // namespace bp
namespace engine {
class CallFunc;
class Layer;
class Node;
}  // namespace engine

class UserInfo {
public:
    static constexpr int kTokenSize = 20;
    static constexpr int kMaxHeart = 5;
    static constexpr int64_t kHeartRefillSeconds = 480;

    static UserInfo* instance();
    // Test seam: drops the model; the next instance() builds a fresh one from the store.
    static void Reset();

    // Reads the phone number, the stored user id and the password (see the source for the
    // order). Public so tests can make a second model as a restart.
    UserInfo();
    virtual ~UserInfo();
    UserInfo(const UserInfo&) = delete;
    UserInfo& operator=(const UserInfo&) = delete;

    // --- records (the setters take ownership and delete the record they replace) ---
    bi::UserInfo* user_info() const { return user_info_.get(); }
    void set_user_info(bi::UserInfo* info);
    bi::GameInfo* game_info() const { return game_info_.get(); }
    void set_game_info(bi::GameInfo* info);
    bi::FriendList* friend_list() const { return friend_list_.get(); }
    void set_friend_list(bi::FriendList* list);
    // The player's uid; 0 while no account record is held.
    int64_t uid() const { return user_info_ ? user_info_->uid() : 0; }

    const std::string& phone_number() const { return phone_number_; }
    const std::string& user_id() const { return user_id_; }
    void set_user_id(const std::string& id) { user_id_ = id; }
    const std::string& password() const { return password_; }
    void set_password(const std::string& password) { password_ = password; }
    int32_t game_score() const { return game_score_; }
    void set_game_score(int32_t score) { game_score_ = score; }
    int32_t last_week_game_score() const { return last_week_game_score_; }
    void set_last_week_game_score(int32_t score) { last_week_game_score_ = score; }
    int64_t server_sync_time() const { return server_time_offset_; }
    void set_server_sync_time(int64_t offset) { server_time_offset_ = offset; }
    bool need_last_week() const { return need_last_week_; }
    void set_need_last_week(bool need) { need_last_week_ = need; }
    bool loginState() const { return login_state_; }
    void set_LoginState(bool state) { login_state_ = state; }
    const std::string& event_url() const { return event_url_; }
    void set_event_url(const std::string& url) { event_url_ = url; }
    PreGameCheckInfo& pre_game_check_info() { return pre_game_check_info_; }
    ContactsList& contacts() { return contacts_; }

    // --- session ---
    // The current sequence number, then one more (wrapping at 2^32).
    uint32_t IncSequence() { return sequence_++; }
    void InitSequence() { sequence_ = 0; }
    // Test seam: the next sequence number.
    void set_next_sequence(uint32_t next) { sequence_ = next; }
    const char* GetToken() const { return token_; }
    // Copies at most 20 bytes of `token`; the rest of the 20 becomes zero.
    void SetToken(const char* token, size_t length);

    // --- hearts and money ---
    // Adds the hearts refilled since the last refill time (server clock); see the header text.
    void update_heart_state();
    // Seconds until the next heart; 0 with a full box.
    int64_t heart_refill_remain_time();
    // Sets the heart count to `hearts` (a new total, not an increment).
    void IncreaseHeart(int hearts);
    // One heart less; from a full box the refill clock starts now.
    void DecreaseHeart();
    // Takes the price of the items chosen for the next game off the money.
    void DecreaseJuksoon();
    // Local time plus the server offset.
    int64_t ServerNow() const;

    // --- rankings (the updates take ownership of the list) ---
    bi::RankingInfoList* ranking_info_list() const { return ranking_list_.get(); }
    bi::RankingInfoList* weekly_ranking_info_list() const { return weekly_ranking_list_.get(); }
    bi::RankingInfoList* animal_ranking_info_list() const { return animal_ranking_list_.get(); }
    int32_t GetRankingVersion() const { return ranking_version_; }
    int32_t GetFriendCount() const { return friend_count_; }
    void UpdateRankingInfoList(bi::RankingInfoList* list);
    void UpdateWeeklyRankingInfoList(bi::RankingInfoList* list);
    // Test seam: both lists taken as they stand (no animals, no own row added); null empties.
    void SetRankingListsAsTheyStand(bi::RankingInfoList* friends, bi::RankingInfoList* weekly) {
        ranking_list_.reset(friends);
        weekly_ranking_list_.reset(weekly);
    }
    void SetAnimalRankingInfoList(bi::RankingInfoList* list);
    bi::RankingInfo* FindMyRanking();
    bi::RankingInfo* FindMyRankingInWeeklyLeague();
    static bi::RankingInfo* FindRankingOfUid(int64_t uid, bi::RankingInfoList* list);
    void UpdateMyScoreOfRankings();
    void UpdateMyProfileImageInRankingInfo(const bi::Photo& photo);
    void UpdateMyProfileImageInWeeklyRankingInfo(const bi::Photo& photo);
    // Renames ranking entries after the phone's contacts (nothing when the list is empty).
    void ContactsCrawlCompleted();

    // --- server exchanges (all silent: no loading overlay) ---
    // Sends the login; `done` runs once the reply has been handled (not after a network failure).
    // The layer and the integer are not used.
    void LoadingUserInfo(const std::string& user_id, const std::string& password, engine::Layer* layer,
                         engine::CallFunc* done, int unused);
    // Sends the ranking request; `completion` (may be null) runs once after the reply's lists and
    // "rank_sync" are stored.
    void RefreshRankingInfo(engine::CallFunc* completion);
    // Sends the game-start notice and at once spends money and a heart, resets "selected_gasha"
    // and runs `onStart`. The node and `onRefused` are not used.
    void CheckHeartForStart(engine::Node* node, engine::CallFunc* onStart, engine::CallFunc* onRefused);
    void returnLoginScene();
    void OnConnectResponse(bp::PmBasicInfo& reply);
    void OnRankingResponse(bp::PmResponseRanking& reply);
    void OnGameStartResponse(bp::PmResponseGameStart& reply);

    // --- messages (the updates take ownership of the list and delete it) ---
    void UpdateHeartMessageList(bi::HeartMessageList* list, int version);
    int32_t GetHeartMessageListVersion() const { return heart_message_box_version_; }
    int get_heart_message_size() const { return static_cast<int>(heart_messages_.size()); }
    // `i` must be below get_heart_message_size().
    HeartMessage* get_heart_message(int i) const { return heart_messages_[static_cast<size_t>(i)].get(); }
    void remove_heart_message(int i);
    // Hearts whose sender is in the friends ranking.
    int get_actual_heart_message_size() const;
    void UpdatePrideMessageList(bi::PrideMessageList* list, int version);
    int32_t GetPrideMessageListVersion() const { return pride_message_box_version_; }
    int GetPrideMessageCount() const { return static_cast<int>(pride_messages_.size()); }
    // `i` must be below GetPrideMessageCount().
    PrideMessage* GetPrideMessage(int i) const { return pride_messages_[static_cast<size_t>(i)].get(); }

private:
    void ChangeMyContactName(bi::RankingInfoList* list);
    void AppendAnimalFriends(bi::RankingInfoList* list);
    void AppendMyEntry(bi::RankingInfoList* list);
    bi::RankingInfo* FindMine(bi::RankingInfoList* list);
    void ReadPassword();

    std::string event_url_;
    bool need_last_week_ = false;
    bool login_state_ = false;
    std::string phone_number_;
    std::string user_id_;
    std::string password_;
    int64_t server_time_offset_ = 0;
    bc::vector<std::unique_ptr<HeartMessage>> heart_messages_;
    int32_t heart_message_box_version_ = -1;
    bc::vector<std::unique_ptr<PrideMessage>> pride_messages_;
    int32_t pride_message_box_version_ = -1;
    std::unique_ptr<bi::UserInfo> user_info_;
    std::unique_ptr<bi::GameInfo> game_info_;
    std::unique_ptr<bi::FriendList> friend_list_;
    int32_t friend_count_ = 0;
    std::unique_ptr<bi::RankingInfoList> ranking_list_;
    int32_t ranking_version_ = -1;
    std::unique_ptr<bi::RankingInfoList> weekly_ranking_list_;
    std::unique_ptr<bi::RankingInfoList> animal_ranking_list_;
    ContactsList contacts_;
    int32_t game_score_ = -1;
    int32_t last_week_game_score_ = -1;
    uint32_t sequence_ = 0;
    char token_[kTokenSize] = {};
    PreGameCheckInfo pre_game_check_info_;
};
