/*
 * Holds the player's records in memory and works out hearts, ranking rows and message boxes from
 * them. The constructor settles phone number, user id and password; later updates hand over heap
 * records that the model then owns. Ranking updates complete the received list in place with
 * contact names and the player's own row, so the account record and game score must be set before
 * the list arrives. Refilled hearts are worked out from the time passed when update_heart_state is
 * called.
 */
#include "shell/UserInfo.h"

#include <cstring>
#include <map>
#include <memory>

#include "engine/base/UserDefault.h"
#include "foundation/TimeUtil.h"
#include "play/GameLogic.h"
#include "shell/CredentialStore.h"
#include "shell/Platform.h"
#include "shell/RandomWrapper.h"
#include "shell/TextManager.h"

namespace {

// The five built-in animal friends: uid, name text, score, default picture.
struct AnimalFriend {
    int64_t uid;
    int text;
    int32_t score;
    int32_t picture;
};
const AnimalFriend kAnimalFriends[] = {
    {51, 63, 800000, 12}, {52, 64, 500000, 13}, {53, 65, 300000, 14},
    {54, 66, 100000, 15}, {55, 67, 50000, 16},
};

// Takes `next` as the held record, deleting the one it replaces; false when `next` is the held
// one already.
template <typename T>
bool Replace(std::unique_ptr<T>& held, T* next) {
    // Resetting a unique_ptr to the pointer it already holds would delete the object and keep a
    // dangling pointer. The false result also keeps the ranking updates from adding their extra
    // rows twice to the same list.
    if (next == held.get()) return false;
    held.reset(next);
    return true;
}

// Leagues this small get random scores in place of zeros, so the board never looks empty.
constexpr int kSmallLeague = 5;
constexpr unsigned kRandomLeagueScore = 50000;

const char* const kKeyUserId = "user_id";
const char* const kKeyPhoneNumber = "tnumber";
const char* const kKeyLegacyPassword = "password";

std::unique_ptr<UserInfo>& TheUserInfo() {
    // Kept in a unique_ptr so that Reset can delete the model; pointers taken from instance()
    // before that are then invalid.
    static std::unique_ptr<UserInfo> info;
    return info;
}

}  // namespace

UserInfo* UserInfo::instance() {
    std::unique_ptr<UserInfo>& info = TheUserInfo();
    if (!info) info = std::make_unique<UserInfo>();
    return info.get();
}

void UserInfo::Reset() {
    TheUserInfo().reset();
}

UserInfo::UserInfo() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    std::string phone;
    if (Platform::GetPhoneNumber(phone) && !phone.empty()) {
        phone_number_ = phone;
    } else {
        // A substitute number, drawn anew at every start.
        const unsigned a = Rand(899) + 100;
        const unsigned b = Rand(899) + 100;
        phone_number_ = "8888" + std::to_string(a) + std::to_string(b);
        store->setStringForKey(kKeyPhoneNumber, phone_number_);
        store->flush();
    }
    user_id_ = store->getStringForKey(kKeyUserId, "");
    ReadPassword();
}

// The protected store wins, then the old key, and with neither the password is empty. When a move
// fails, password_ still holds the value and the old key stays, so the next start tries again.
void UserInfo::ReadPassword() {
    CredentialStore* credentials = CredentialStore::instance();
    engine::UserDefault* store = engine::UserDefault::getInstance();
    if (credentials->Read(&password_)) {
        // A move that could not be confirmed at an earlier start left the old key behind; the
        // protected store holds the password now, so the clear copy goes.
        if (store->hasKey(kKeyLegacyPassword)) {
            store->deleteValueForKey(kKeyLegacyPassword);
            store->flush();
        }
        return;
    }
    password_.clear();
    if (!store->hasKey(kKeyLegacyPassword)) return;
    // An older version kept the password in the user-default store: move it, and drop the old
    // key only once the protected store gives the value back.
    password_ = store->getStringForKey(kKeyLegacyPassword, "");
    std::string check;
    if (credentials->Write(password_) && credentials->Read(&check) && check == password_) {
        store->deleteValueForKey(kKeyLegacyPassword);
        store->flush();
    }
}

UserInfo::~UserInfo() = default;

void UserInfo::set_user_info(bi::UserInfo* info) {
    Replace(user_info_, info);
}

void UserInfo::set_game_info(bi::GameInfo* info) {
    Replace(game_info_, info);
}

void UserInfo::set_friend_list(bi::FriendList* list) {
    Replace(friend_list_, list);
}

void UserInfo::SetToken(const char* token, size_t length) {
    std::memset(token_, 0, sizeof(token_));
    // A token of 20 bytes or more fills the array with no terminating zero, so GetToken must be
    // read as 20 bytes and not as a C string. A null token leaves all zeros.
    if (token != nullptr) std::memcpy(token_, token, length < sizeof(token_) ? length : sizeof(token_));
}

int64_t UserInfo::ServerNow() const {
    return static_cast<int64_t>(scl::GetTime()) + server_time_offset_;
}

void UserInfo::update_heart_state() {
    if (!game_info_) return;
    if (game_info_->heart() >= kMaxHeart) {
        game_info_->set_last_energy_inc_time(0);
        return;
    }
    // With 2 hearts, last refill at 1000 and server time 2000, 1000 s have passed: two periods, so
    // 4 hearts and a refill time of 1960. The 40 s left over count towards the next heart. A clock
    // behind the refill time gives no periods and takes nothing away.
    const int64_t passed = ServerNow() - game_info_->last_energy_inc_time();
    const int64_t periods = passed > 0 ? passed / kHeartRefillSeconds : 0;
    if (periods == 0) return;
    // The sum is 64-bit, so a very long absence cannot overflow it; the narrowing cast below is
    // reached only when the total is under 5.
    if (game_info_->heart() + periods >= kMaxHeart) {
        game_info_->set_heart(kMaxHeart);
        game_info_->set_last_energy_inc_time(0);
    } else {
        game_info_->set_heart(game_info_->heart() + static_cast<int32_t>(periods));
        game_info_->set_last_energy_inc_time(game_info_->last_energy_inc_time() +
                                             periods * kHeartRefillSeconds);
    }
}

int64_t UserInfo::heart_refill_remain_time() {
    update_heart_state();
    if (!game_info_ || game_info_->heart() >= kMaxHeart) return 0;
    // After the update less than one period is left over, so this gives 1 to 480 unless the clock
    // is behind the refill time: 1960 + 480 - 2000 = 440.
    return game_info_->last_energy_inc_time() + kHeartRefillSeconds - ServerNow();
}

void UserInfo::IncreaseHeart(int hearts) {
    if (!game_info_) return;
    game_info_->set_heart(hearts);
    if (hearts >= kMaxHeart) game_info_->set_last_energy_inc_time(0);
}

void UserInfo::DecreaseHeart() {
    if (!game_info_) return;
    // Must be tested before the count drops. Going from 4 to 3 keeps the running period, and from
    // 6 to 5 the box is still full, so neither restarts the clock. Callers make sure there is a
    // heart to take.
    if (game_info_->heart() == kMaxHeart) game_info_->set_last_energy_inc_time(ServerNow());
    game_info_->set_heart(game_info_->heart() - 1);
}

void UserInfo::DecreaseJuksoon() {
    if (!game_info_) return;
    game_info_->set_money(game_info_->money() - GameLogic::instance()->total_item_price());
}

// --- rankings -------------------------------------------------------------------------------

void UserInfo::ChangeMyContactName(bi::RankingInfoList* list) {
    if (!list || contacts_.getListVector().empty()) return;
    std::map<std::string, const Contact*> byNumber;
    for (const Contact* c : contacts_.getListVector())
        if (c) byNumber.emplace(c->number, c);  // the first contact of a number wins
    for (bi::RankingInfo& entry : *list->mutable_ranking_info_list()) {
        // The player's own row and the built-in animals are added without a number, so a later
        // pass leaves their names alone.
        if (!entry.has_number()) continue;
        auto it = byNumber.find(entry.number());
        if (it != byNumber.end()) entry.set_name(it->second->name);
    }
}

void UserInfo::AppendAnimalFriends(bi::RankingInfoList* list) {
    if (animal_ranking_list_ && animal_ranking_list_->ranking_info_list_size() > 0) {
        // Copies the rows, so the server's animals remain for the next ranking update.
        for (const bi::RankingInfo& animal : animal_ranking_list_->ranking_info_list())
            *list->add_ranking_info_list() = animal;
        return;
    }
    for (const AnimalFriend& a : kAnimalFriends) {
        bi::RankingInfo* entry = list->add_ranking_info_list();
        entry->set_uid(a.uid);
        entry->set_name(TextManager::instance()->GetText(static_cast<DefaultTextType>(a.text)));
        entry->set_score(a.score);
        entry->mutable_photo()->set_photo_type(bi::kPhotoTypeDefault);
        entry->mutable_photo()->set_default_num(a.picture);
    }
}

void UserInfo::AppendMyEntry(bi::RankingInfoList* list) {
    bi::RankingInfo* mine = list->add_ranking_info_list();
    mine->set_uid(uid());
    mine->set_name(user_info_ ? user_info_->name() : std::string());
    mine->set_score(game_score_);
    if (user_info_ && user_info_->has_photo_thumbnail())
        *mine->mutable_photo() = user_info_->photo_thumbnail();
}

void UserInfo::UpdateRankingInfoList(bi::RankingInfoList* list) {
    if (!Replace(ranking_list_, list) || !list) return;
    ChangeMyContactName(list);
    // Counted before the extra rows: 7 received friends plus the 5 built-in animals and the player
    // make 13 rows, but a count of 7.
    friend_count_ = list->ranking_info_list_size();
    AppendAnimalFriends(list);
    AppendMyEntry(list);
}

void UserInfo::UpdateWeeklyRankingInfoList(bi::RankingInfoList* list) {
    if (!Replace(weekly_ranking_list_, list) || !list) return;
    ChangeMyContactName(list);
    // Tested before the player's row is added, so that row is neither counted nor given a random
    // score. A league of 5 has its zeros filled, one of 6 keeps them.
    if (list->ranking_info_list_size() <= kSmallLeague)
        for (bi::RankingInfo& entry : *list->mutable_ranking_info_list())
            if (entry.score() == 0) entry.set_score(static_cast<int32_t>(Rand(kRandomLeagueScore)));
    AppendMyEntry(list);
}

void UserInfo::SetAnimalRankingInfoList(bi::RankingInfoList* list) {
    Replace(animal_ranking_list_, list);
}

bi::RankingInfo* UserInfo::FindRankingOfUid(int64_t uid, bi::RankingInfoList* list) {
    if (!list) return nullptr;
    for (bi::RankingInfo& entry : *list->mutable_ranking_info_list())
        if (entry.uid() == uid) return &entry;
    return nullptr;
}

bi::RankingInfo* UserInfo::FindMine(bi::RankingInfoList* list) {
    return FindRankingOfUid(uid(), list);
}
bi::RankingInfo* UserInfo::FindMyRanking() {
    return FindMine(ranking_list_.get());
}
bi::RankingInfo* UserInfo::FindMyRankingInWeeklyLeague() {
    return FindMine(weekly_ranking_list_.get());
}

void UserInfo::UpdateMyScoreOfRankings() {
    // Scores are only raised: with a game score of 500, a row at 300 becomes 500 and one at 800
    // stays.
    for (bi::RankingInfo* mine : {FindMyRanking(), FindMyRankingInWeeklyLeague()})
        if (mine && mine->score() < game_score_) mine->set_score(game_score_);
}

void UserInfo::UpdateMyProfileImageInRankingInfo(const bi::Photo& photo) {
    // Changes this row alone; the next ranking update takes the picture from the account record
    // again.
    if (bi::RankingInfo* mine = FindMyRanking()) *mine->mutable_photo() = photo;
}

void UserInfo::UpdateMyProfileImageInWeeklyRankingInfo(const bi::Photo& photo) {
    if (bi::RankingInfo* mine = FindMyRankingInWeeklyLeague()) *mine->mutable_photo() = photo;
}

void UserInfo::ContactsCrawlCompleted() {
    if (contacts_.getListVector().empty()) return;
    // Lists that arrive after the contacts are renamed in their own update; this catches those
    // already held.
    ChangeMyContactName(ranking_list_.get());
    ChangeMyContactName(weekly_ranking_list_.get());
}

// --- messages -------------------------------------------------------------------------------

void UserInfo::UpdateHeartMessageList(bi::HeartMessageList* list, int version) {
    // Owns the list from here on, so it is deleted on the early return too. A null list empties
    // the box but still stores the version.
    const std::unique_ptr<bi::HeartMessageList> taken(list);
    heart_message_box_version_ = version;
    heart_messages_.clear();
    if (!taken) return;
    for (const bi::HeartMessage& m : taken->heart_message_list())
        heart_messages_.emplace_back(new HeartMessage{m.uid(), m.type()});
}

void UserInfo::remove_heart_message(int i) {
    // Deletes the message, and later ones move down by one, so earlier pointers and indexes to
    // them must not be reused.
    heart_messages_.erase(heart_messages_.begin() + i);
}

int UserInfo::get_actual_heart_message_size() const {
    // Counts messages, not senders: two hearts from one friend count as 2. Without a ranking list
    // the result is 0.
    int count = 0;
    for (const auto& m : heart_messages_)
        if (FindRankingOfUid(m->uid, ranking_list_.get())) ++count;
    return count;
}

void UserInfo::UpdatePrideMessageList(bi::PrideMessageList* list, int version) {
    const std::unique_ptr<bi::PrideMessageList> taken(list);
    pride_messages_.clear();
    if (taken) {
        for (const bi::PrideMessage& m : taken->pride_message_list())
            pride_messages_.emplace_back(
                new PrideMessage{m.sender_uid(), m.score(), m.type(), m.recv_time()});
    }
    pride_message_box_version_ = version;
}
