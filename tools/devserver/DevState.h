#pragma once
// The dev game server's state in SQLite: players with hashed credentials, friends, the weekly
// league, heart and pride messages, shop prices, sessions and uploaded logs. Every statement
// binds its values as parameters. Not thread-safe: the server serialises calls.

#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;

namespace devserver {

struct Player {
    int64_t uid = 0;
    std::string user_id;
    std::string name;
    int32_t cash = 0;
    int32_t level = 1;
    int32_t exp = 0;
    int32_t money = 0;
    int32_t heart = 0;
    int64_t last_energy_inc_time = 0;
    int64_t weekly_league_id = 0;
    int64_t last_login_time = 0;
    int32_t score = 0;
    int32_t last_week_score = 0;
    int32_t channel = 0;
};

struct HeartMessageRow {
    int64_t from_uid = 0;
    int32_t type = 0;
};

struct PrideMessageRow {
    int64_t sender_uid = 0;
    int32_t type = 0;
    int32_t score = 0;
    int64_t recv_time = 0;
};

struct PriceRow {
    int32_t type = 0;
    int32_t amount = 0;
    int32_t price = 0;
};

// What a player set on its my-info screen; a field counts only once it was set.
struct Profile {
    bool has_gender = false;
    bool is_man = false;
    bool has_birth_year = false;
    int32_t birth_year = 0;
    bool has_region = false;
    std::string region;
    bool has_photo = false;
    int32_t photo_num = 0;  // a default picture
};

struct Session {
    int64_t uid = 0;
    std::string token;  // 20 raw bytes
    uint32_t last_sequence = 0;
    std::string last_reply;  // the whole last reply packet, for the re-send
};

class DevState {
public:
    DevState() = default;
    ~DevState();
    DevState(const DevState&) = delete;
    DevState& operator=(const DevState&) = delete;

    // Opens (or creates) the database at `path` (":memory:" for none kept) and makes the tables.
    // A new database is filled from the seed file, scores drawn from `seed`. False with a reason.
    bool Open(const std::string& path, const std::string& seedFile, unsigned seed, int64_t now,
              std::string* error);

    bool FindPlayerById(const std::string& user_id, Player* out);
    bool FindPlayer(int64_t uid, Player* out);
    // The stored hash of the player's password; empty when there is none.
    std::string PasswordHash(int64_t uid);
    // A new player with the given credentials; returns its uid, 0 when the id is taken.
    int64_t AddPlayer(const std::string& user_id, const std::string& password, const std::string& name,
                      int32_t channel, int64_t now);
    bool UpdatePlayer(const Player& p);
    // Moves the player to another account id with a new password (stored hashed).
    bool SetCredentials(int64_t uid, const std::string& user_id, const std::string& password);
    // The payment channel's session token of an account id, stored hashed; one per id, the last
    // one issued. The hash is empty when none was issued.
    bool SetChannelToken(const std::string& user_id, const std::string& token);
    std::string ChannelTokenHash(const std::string& user_id);

    std::vector<int64_t> Friends(int64_t uid);
    // Makes the two players each other's friend; whether they were not friends before.
    bool AddFriends(int64_t a, int64_t b);
    // The player's phone number as the client or the seed gave it ("" when none).
    bool SetPhoneNumber(int64_t uid, const std::string& number);
    std::string PhoneNumber(int64_t uid);
    // The players whose phone number is exactly this one.
    std::vector<int64_t> PlayersWithPhone(const std::string& number);
    std::vector<Player> League(int64_t league_id);
    std::vector<HeartMessageRow> HeartMessages(int64_t to_uid);
    bool AddHeartMessage(int64_t to_uid, int64_t from_uid, int32_t type);
    // Removes the player's message at `position` (oldest first); false when there is none.
    bool RemoveHeartMessage(int64_t to_uid, int position);
    std::vector<PrideMessageRow> PrideMessages(int64_t to_uid);
    bool AddPrideMessage(int64_t to_uid, int64_t sender_uid, int32_t type, int32_t score, int64_t time);
    // kind 0: gold offers, 1: money offers, in their order.
    std::vector<PriceRow> Prices(int kind);

    // Whether the account may run game-master commands (seeded "gm" lines; none by default).
    bool IsGameMaster(int64_t uid);
    bool SetGameMaster(int64_t uid, bool gm);

    // The item the last gasha draw gave, kept until the next game start; 0 for none.
    int32_t PendingGasha(int64_t uid);
    bool SetPendingGasha(int64_t uid, int32_t item);
    // An item 1..8 from the gasha's own generator, seeded with the server's seed.
    int32_t DrawGashaItem();

    bool SaveSession(const Session& s);
    bool FindSession(int64_t uid, Session* out);

    // A confirmed payment of `gold` for the player, kept until a gold sync or a connect folds it
    // into the gold; false when the order id is known already (nothing changes).
    bool AddRecharge(const std::string& order_id, int64_t uid, int32_t gold);
    bool HasRecharge(const std::string& order_id);
    // Adds the player's unfolded recharges to its stored gold and marks them folded; the gold
    // added.
    int32_t FoldRecharges(int64_t uid);

    // Whether the player's next connect is to show last week's results (cleared by the last-week
    // answer).
    bool LastWeekDue(int64_t uid);
    bool SetLastWeekDue(int64_t uid, bool due);

    // The player's profile (nothing set when it never sent one).
    Profile FindProfile(int64_t uid);
    // Sets the fields the changes have set, keeping the others.
    bool UpdateProfile(int64_t uid, const Profile& changes);

    bool StoreUpload(const std::string& path, const std::string& body);
    // Bodies uploaded to `path`, oldest first.
    std::vector<std::string> Uploads(const std::string& path);

private:
    bool Exec(const char* sql);
    // A per-player mark: a row of `table` (a fixed name of the schema with one column, uid).
    bool HasMark(const char* table, int64_t uid);
    bool SetMark(const char* table, int64_t uid, bool on);
    bool Seed(const std::string& seedFile, unsigned seed, int64_t now, std::string* error);
    int64_t InsertPlayer(const std::string& user_id, const std::string& hash, const std::string& name,
                         int32_t channel, int32_t score, int32_t lastWeekScore, int64_t now);

    sqlite3* db_ = nullptr;
    uint32_t gasha_draws_ = 1;  // the gasha generator's state
};

}  // namespace devserver
