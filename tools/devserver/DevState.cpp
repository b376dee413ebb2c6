/*
 * Keeps the dev server's whole state in one SQLite database: accounts, friendships, messages,
 * prices, sessions, payments and uploads. Open creates the tables and, when no player exists yet,
 * fills them from the seed file in one transaction. After that, the methods run short statements
 * through the local Stmt wrapper, so nearly everything they return is a copy of stored rows.
 * Handlers usually read a Player, change the copy and write it back with UpdatePlayer. No method
 * here takes a lock, so calls have to be serialized from outside, as DevServer does with its
 * mutex.
 */
#include "devserver/DevState.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "devserver/DevCrypto.h"

namespace devserver {
namespace {

// Every weekly league id lies above this base (the protocol's constant).
constexpr int64_t kLeagueId = 100000001;
constexpr int32_t kStartMoney = 1000;
constexpr int64_t kFirstUid = 1000;
constexpr int32_t kStartHeart = 5;

// One prepared statement; values are bound, never spliced into the text.
class Stmt {
public:
    // If the text does not compile, stmt_ stays null and ok_ false, so later binds and steps are
    // skipped and finalizing null does nothing.
    Stmt(sqlite3* db, const char* sql) { ok_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) == SQLITE_OK; }
    ~Stmt() { sqlite3_finalize(stmt_); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    // Binds the next parameter in text order. The first failure sticks in ok_, so a whole chain of
    // binds can be written without checks and tested once by Row or Run.
    Stmt& Bind(int64_t v) {
        ok_ = ok_ && sqlite3_bind_int64(stmt_, ++index_, v) == SQLITE_OK;
        return *this;
    }
    // Binds as BLOB, not TEXT. SQLite never treats a BLOB and a TEXT as equal, so a column written
    // with this overload must also be looked up with it, as phones.number is, while user_id,
    // order_id and path go through BindText. SQLITE_TRANSIENT makes SQLite copy the bytes, so the
    // argument need not outlive the call.
    Stmt& Bind(const std::string& v) {
        ok_ = ok_ && sqlite3_bind_blob(stmt_, ++index_, v.data(), static_cast<int>(v.size()),
                                       SQLITE_TRANSIENT) == SQLITE_OK;
        return *this;
    }
    Stmt& BindText(const std::string& v) {
        ok_ = ok_ && sqlite3_bind_text(stmt_, ++index_, v.data(), static_cast<int>(v.size()),
                                       SQLITE_TRANSIENT) == SQLITE_OK;
        return *this;
    }
    // True while a row is there.
    bool Row() {
        if (!ok_) return false;
        const int rc = sqlite3_step(stmt_);
        // An error ends a reading loop just as the last row does, so callers that collect rows
        // return what was read up to then.
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) ok_ = false;
        return rc == SQLITE_ROW;
    }
    bool Run() {
        if (!ok_) return false;
        const int rc = sqlite3_step(stmt_);
        // A returned row counts as success too; whether anything was changed is not reported here,
        // so AddFriends asks sqlite3_changes for that.
        ok_ = rc == SQLITE_DONE || rc == SQLITE_ROW;
        return ok_;
    }
    int64_t Int(int col) { return sqlite3_column_int64(stmt_, col); }
    std::string Blob(int col) {
        // The pointer is fetched before the length, the order SQLite advises, since fetching may
        // convert the value. SQLite gives a null pointer for NULL and for a zero-length blob, so
        // both come back as an empty string. TEXT columns can be read this way as well.
        const void* p = sqlite3_column_blob(stmt_, col);
        const int n = sqlite3_column_bytes(stmt_, col);
        return p ? std::string(static_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
    // Parameters are numbered from 1, hence the increment before each use.
    int index_ = 0;
    bool ok_ = false;
};

// Runs at every Open, so each statement has to tolerate existing objects. IF NOT EXISTS leaves an
// old table as it is: a column added here does not appear in a state file made earlier. The
// message and upload ids are assigned by SQLite above the largest one present, so ordering by id
// is ordering by arrival. In last_week_due and game_masters the mere presence of a row is the
// value.
const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS players ("
    " uid INTEGER PRIMARY KEY, user_id TEXT UNIQUE NOT NULL, password_hash TEXT NOT NULL,"
    " name TEXT NOT NULL, cash INTEGER, level INTEGER, exp INTEGER, money INTEGER, heart INTEGER,"
    " last_energy_inc_time INTEGER, weekly_league_id INTEGER, last_login_time INTEGER,"
    " score INTEGER, last_week_score INTEGER, channel INTEGER);"
    "CREATE TABLE IF NOT EXISTS friends (uid INTEGER, friend_uid INTEGER, PRIMARY KEY (uid, friend_uid));"
    "CREATE TABLE IF NOT EXISTS heart_messages (id INTEGER PRIMARY KEY, to_uid INTEGER, from_uid INTEGER, "
    "type INTEGER);"
    "CREATE TABLE IF NOT EXISTS pride_messages (id INTEGER PRIMARY KEY, to_uid INTEGER, sender_uid INTEGER,"
    " type INTEGER, score INTEGER, recv_time INTEGER);"
    "CREATE TABLE IF NOT EXISTS prices (kind INTEGER, idx INTEGER, type INTEGER, amount INTEGER, price "
    "INTEGER,"
    " PRIMARY KEY (kind, idx));"
    "CREATE TABLE IF NOT EXISTS sessions (uid INTEGER PRIMARY KEY, token BLOB, last_sequence INTEGER, "
    "last_reply BLOB);"
    "CREATE TABLE IF NOT EXISTS uploads (id INTEGER PRIMARY KEY, path TEXT, body BLOB);"
    "CREATE TABLE IF NOT EXISTS channel_tokens (user_id TEXT PRIMARY KEY, token_hash TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS gasha (uid INTEGER PRIMARY KEY, item INTEGER);"
    "CREATE TABLE IF NOT EXISTS recharges (order_id TEXT PRIMARY KEY, uid INTEGER, gold INTEGER, "
    "folded INTEGER);"
    "CREATE TABLE IF NOT EXISTS last_week_due (uid INTEGER PRIMARY KEY);"
    "CREATE TABLE IF NOT EXISTS phones (uid INTEGER PRIMARY KEY, number BLOB NOT NULL);"
    "CREATE INDEX IF NOT EXISTS phones_by_number ON phones (number);"
    "CREATE TABLE IF NOT EXISTS profiles (uid INTEGER PRIMARY KEY, fields INTEGER, is_man INTEGER,"
    " birth_year INTEGER, region BLOB, photo_num INTEGER);"
    "CREATE TABLE IF NOT EXISTS game_masters (uid INTEGER PRIMARY KEY);";

// ReadPlayer reads these by position, so a column added, removed or moved here needs the same
// change there. The password hash is left out on purpose of use: it is read only through
// PasswordHash and never travels in a Player.
const char* const kPlayerColumns =
    "uid, user_id, name, cash, level, exp, money, heart, last_energy_inc_time, weekly_league_id,"
    " last_login_time, score, last_week_score, channel";

Player ReadPlayer(Stmt& s) {
    Player p;
    p.uid = s.Int(0);
    p.user_id = s.Blob(1);
    p.name = s.Blob(2);
    p.cash = static_cast<int32_t>(s.Int(3));
    p.level = static_cast<int32_t>(s.Int(4));
    p.exp = static_cast<int32_t>(s.Int(5));
    p.money = static_cast<int32_t>(s.Int(6));
    p.heart = static_cast<int32_t>(s.Int(7));
    p.last_energy_inc_time = s.Int(8);
    p.weekly_league_id = s.Int(9);
    p.last_login_time = s.Int(10);
    p.score = static_cast<int32_t>(s.Int(11));
    p.last_week_score = static_cast<int32_t>(s.Int(12));
    p.channel = static_cast<int32_t>(s.Int(13));
    return p;
}

}  // namespace

DevState::~DevState() {
    // sqlite3_close refuses while statements are unfinalized; each Stmt is a local of its method,
    // so none is left by now.
    if (db_) sqlite3_close(db_);
}

bool DevState::Exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool DevState::Open(const std::string& path, const std::string& seedFile, unsigned seed, int64_t now,
                    std::string* error) {
    // The file holds credential hashes and session tokens: only its owner reads it. SQLite
    // gives its journal the database file's mode.
    if (path != ":memory:" && !path.empty()) {
        // Done before SQLite opens the path, so the file never exists with a wider mode. The mode
        // given to open applies only to a new file and is narrowed by the umask; fchmod also sets
        // it on a file that was already there.
        const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        const bool privateFile = fd >= 0 && fchmod(fd, 0600) == 0;
        if (fd >= 0) close(fd);
        if (!privateFile) {
            *error = "cannot create the state database " + path + " with mode 0600";
            return false;
        }
    }
    // SQLite normally hands back a handle even when opening fails; it stays in db_ and the
    // destructor closes it.
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
        *error = "cannot open the state database " + path;
        return false;
    }
    if (!Exec(kSchema)) {
        *error = std::string("cannot create the state tables: ") + sqlite3_errmsg(db_);
        return false;
    }
    // The draw sequence is not stored, so each Open starts it again from the seed. Seeds 0 and 1
    // give the same draws.
    gasha_draws_ = seed == 0 ? 1 : seed;
    Stmt count(db_, "SELECT COUNT(*) FROM players");
    // A database that already has players is kept as it is: the seed file is not read, and edits
    // to it show only in a fresh state.
    if (count.Row() && count.Int(0) > 0) return true;
    return Seed(seedFile, seed, now, error);
}

int64_t DevState::InsertPlayer(const std::string& user_id, const std::string& hash, const std::string& name,
                               int32_t channel, int32_t score, int32_t lastWeekScore, int64_t now) {
    // Accounts and friends have uids of 1000 and more, as the client's heart sending expects.
    int64_t uid = kFirstUid;
    {
        // MAX over an empty table is NULL, which reads as 0, so the first account gets 1000, the
        // next 1001 and so on. The block finalizes this read before the insert starts.
        Stmt last(db_, "SELECT MAX(uid) FROM players");
        if (last.Row() && last.Int(0) >= kFirstUid) uid = last.Int(0) + 1;
    }
    Stmt s(db_,
           "INSERT INTO players (uid, user_id, password_hash, name, cash, level, exp, money, heart,"
           " last_energy_inc_time, weekly_league_id, last_login_time, score, last_week_score, channel)"
           " VALUES (?, ?, ?, ?, 0, 1, 0, ?, ?, ?, ?, ?, ?, ?, ?)");
    // The binds follow the question marks, not the column list: cash 0, level 1 and exp 0 are
    // literals in the text. Every new account gets the same league id, so all of them meet in one
    // League list.
    s.Bind(uid).BindText(user_id).BindText(hash).BindText(name).Bind(kStartMoney).Bind(kStartHeart).Bind(now)
        .Bind(kLeagueId).Bind(now).Bind(score).Bind(lastWeekScore).Bind(channel);
    // Zero stands for failure, for example a user_id already taken, which the UNIQUE column
    // rejects. Real uids start at 1000, so the two cannot be confused.
    if (!s.Run()) return 0;
    // uid is the INTEGER PRIMARY KEY and therefore the rowid, so this is the uid just inserted.
    return sqlite3_last_insert_rowid(db_);
}

// Each line is a keyword and blank-separated words, so names and passwords cannot hold spaces, nor
// a '#', which starts a comment anywhere in the line. The first bad line stops the reading and
// rolls everything back, leaving no players, so the next Open seeds again.
bool DevState::Seed(const std::string& seedFile, unsigned seed, int64_t now, std::string* error) {
    std::ifstream in(seedFile);
    if (!in) {
        *error = "cannot read the seed file " + seedFile;
        return false;
    }
    // One generator serves the whole file in line order: a new player, friend or pride line shifts
    // the scores drawn for the lines after it.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int32_t> scores(1000, 900000);
    std::map<std::string, int64_t> byName;   // player ids and friend names to uids
    std::vector<int64_t> everyone;
    // A single transaction makes the seeding all or nothing and spares a separate commit for each
    // row.
    Exec("BEGIN");
    std::string line;
    int lineNo = 0;
    bool ok = true;
    while (ok && std::getline(in, line)) {
        ++lineNo;
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string kind;
        if (!(words >> kind)) continue;
        if (kind == "player") {
            std::string id, password, name, number;
            ok = static_cast<bool>(words >> id >> password >> name);
            const int64_t uid = ok ? InsertPlayer(id, HashPassword(password), name, 0, scores(random),
                                                  scores(random), now)
                                   : 0;
            ok = uid != 0;
            // The phone number is an optional last word; without it the player has no row in
            // phones and no contact sync finds them.
            if (ok && words >> number) ok = SetPhoneNumber(uid, number);
            byName[id] = uid;
            everyone.push_back(uid);
        } else if (kind == "friend") {
            std::string name, number;
            ok = static_cast<bool>(words >> name);
            // A friend has no usable credentials: a random password nobody knows.
            const int64_t uid = ok ? InsertPlayer("friend_" + name, HashPassword(ToHex(RandomBytes(16))),
                                                  name, 0, scores(random), scores(random), now)
                                   : 0;
            ok = uid != 0;
            if (ok && words >> number) ok = SetPhoneNumber(uid, number);
            // Later lines name a friend by the bare word, although the stored user_id carries the
            // "friend_" prefix.
            byName[name] = uid;
            everyone.push_back(uid);
        } else if (kind == "heart" || kind == "pride") {
            std::string from, to;
            int64_t type = 1;
            // Both ends must have been introduced by an earlier line, so order in the file
            // matters. The count checks also keep the byName lookups below from creating entries
            // with uid 0.
            ok = static_cast<bool>(words >> from >> to) && byName.count(from) && byName.count(to);
            if (ok && kind == "pride") ok = static_cast<bool>(words >> type);
            if (ok && kind == "heart") {
                Stmt s(db_, "INSERT INTO heart_messages (to_uid, from_uid, type) VALUES (?, ?, 100)");
                ok = s.Bind(byName[to]).Bind(byName[from]).Run();
            } else if (ok) {
                Stmt s(db_, "INSERT INTO pride_messages (to_uid, sender_uid, type, score, recv_time)"
                            " VALUES (?, ?, ?, ?, ?)");
                ok = s.Bind(byName[to]).Bind(byName[from]).Bind(type).Bind(scores(random)).Bind(now).Run();
            }
        } else if (kind == "gm") {
            std::string id;
            ok = static_cast<bool>(words >> id) && byName.count(id);
            if (ok) {
                Stmt s(db_, "INSERT OR IGNORE INTO game_masters (uid) VALUES (?)");
                ok = s.Bind(byName[id]).Run();
            }
        } else if (kind == "price") {
            std::string which;
            int64_t amount = 0, price = 0;
            ok = static_cast<bool>(words >> which >> amount >> price) && (which == "gold" || which == "money");
            if (ok) {
                const int64_t k = which == "gold" ? 0 : 1;
                Stmt idx(db_, "SELECT COUNT(*) FROM prices WHERE kind = ?");
                idx.Bind(k);
                // The number of rows of that kind so far is the next index, so offers keep file
                // order: the third "money" line gets idx 2, which MoneyPurchase reaches with
                // select_option 3.
                const int64_t next = idx.Row() ? idx.Int(0) : 0;
                Stmt s(db_, "INSERT INTO prices (kind, idx, type, amount, price) VALUES (?, ?, ?, ?, ?)");
                ok = s.Bind(k).Bind(next).Bind(k).Bind(amount).Bind(price).Run();
            }
        } else {
            ok = false;
        }
        if (!ok) *error = seedFile + ":" + std::to_string(lineNo) + ": bad seed line";
    }
    // Everyone seeded is everyone's friend.
    for (int64_t a : everyone)
        for (int64_t b : everyone)
            if (ok && a != b) {
                // The double loop visits each pair both ways, so three people give six rows and
                // every friendship is readable from either side.
                Stmt s(db_, "INSERT OR IGNORE INTO friends (uid, friend_uid) VALUES (?, ?)");
                ok = s.Bind(a).Bind(b).Run();
            }
    Exec(ok ? "COMMIT" : "ROLLBACK");
    // A bad line has already set its message with file and line number; this one covers a failure
    // in the friends loop, which belongs to no line.
    if (!ok && error->empty()) *error = "cannot seed the state";
    return ok;
}

bool DevState::FindPlayerById(const std::string& user_id, Player* out) {
    // The joined text is a temporary that lives until the constructor returns, which is enough
    // because the statement is compiled there. When nothing matches, `out` is left untouched.
    Stmt s(db_, (std::string("SELECT ") + kPlayerColumns + " FROM players WHERE user_id = ?").c_str());
    s.BindText(user_id);
    if (!s.Row()) return false;
    *out = ReadPlayer(s);
    return true;
}

bool DevState::FindPlayer(int64_t uid, Player* out) {
    Stmt s(db_, (std::string("SELECT ") + kPlayerColumns + " FROM players WHERE uid = ?").c_str());
    s.Bind(uid);
    if (!s.Row()) return false;
    *out = ReadPlayer(s);
    return true;
}

std::string DevState::PasswordHash(int64_t uid) {
    Stmt s(db_, "SELECT password_hash FROM players WHERE uid = ?");
    s.Bind(uid);
    return s.Row() ? s.Blob(0) : std::string();
}

int64_t DevState::AddPlayer(const std::string& user_id, const std::string& password, const std::string& name,
                            int32_t channel, int64_t now) {
    Player existing;
    // A taken id is turned away before any hashing. New accounts start with both scores at 0,
    // unlike seeded ones.
    if (FindPlayerById(user_id, &existing)) return 0;
    const std::string hash = HashPassword(password);
    if (hash.empty()) return 0;
    return InsertPlayer(user_id, hash, name, channel, 0, 0, now);
}

// Writes every column of the copy, not just changed ones, so a Player read before some other
// change to the row would undo it. Read, change and write must happen under one hold of the
// server's lock. The user_id is not written; SetCredentials handles it. A uid without a row
// changes nothing and still yields true.
bool DevState::UpdatePlayer(const Player& p) {
    Stmt s(db_,
           "UPDATE players SET name = ?, cash = ?, level = ?, exp = ?, money = ?, heart = ?,"
           " last_energy_inc_time = ?, weekly_league_id = ?, last_login_time = ?, score = ?,"
           " last_week_score = ?, channel = ? WHERE uid = ?");
    return s.BindText(p.name).Bind(p.cash).Bind(p.level).Bind(p.exp).Bind(p.money).Bind(p.heart)
        .Bind(p.last_energy_inc_time).Bind(p.weekly_league_id).Bind(p.last_login_time).Bind(p.score)
        .Bind(p.last_week_score).Bind(p.channel).Bind(p.uid).Run();
}

// Replaces login id and password together, keeping uid, balances and friends. A user_id held by
// another player breaks the UNIQUE rule, and then neither column changes.
bool DevState::SetCredentials(int64_t uid, const std::string& user_id, const std::string& password) {
    Stmt s(db_, "UPDATE players SET user_id = ?, password_hash = ? WHERE uid = ?");
    return s.BindText(user_id).BindText(HashPassword(password)).Bind(uid).Run();
}

// Only a hash is stored, so the token cannot be read back, just checked. A new token for the same
// user_id replaces the old one.
bool DevState::SetChannelToken(const std::string& user_id, const std::string& token) {
    Stmt s(db_, "INSERT OR REPLACE INTO channel_tokens (user_id, token_hash) VALUES (?, ?)");
    return s.BindText(user_id).BindText(HashPassword(token)).Run();
}

std::string DevState::ChannelTokenHash(const std::string& user_id) {
    Stmt s(db_, "SELECT token_hash FROM channel_tokens WHERE user_id = ?");
    s.BindText(user_id);
    return s.Row() ? s.Blob(0) : std::string();
}

bool DevState::AddHeartMessage(int64_t to_uid, int64_t from_uid, int32_t type) {
    Stmt s(db_, "INSERT INTO heart_messages (to_uid, from_uid, type) VALUES (?, ?, ?)");
    return s.Bind(to_uid).Bind(from_uid).Bind(static_cast<int64_t>(type)).Run();
}

// The position counts from 0 in the order HeartMessages returns. With ids 4, 7 and 9, position 1
// deletes 7, and 9 then moves to position 1, so positions held from an earlier list go stale after
// each removal. A position past the end finds no id and returns false.
bool DevState::RemoveHeartMessage(int64_t to_uid, int position) {
    // SQLite treats a negative OFFSET as 0, so without this check a negative position would delete
    // the oldest message.
    if (position < 0) return false;
    int64_t id = -1;
    {
        Stmt s(db_, "SELECT id FROM heart_messages WHERE to_uid = ? ORDER BY id LIMIT 1 OFFSET ?");
        s.Bind(to_uid).Bind(static_cast<int64_t>(position));
        if (s.Row()) id = s.Int(0);
    }
    if (id < 0) return false;
    Stmt s(db_, "DELETE FROM heart_messages WHERE id = ?");
    return s.Bind(id).Run();
}

bool DevState::AddPrideMessage(int64_t to_uid, int64_t sender_uid, int32_t type, int32_t score, int64_t time) {
    Stmt s(db_, "INSERT INTO pride_messages (to_uid, sender_uid, type, score, recv_time) VALUES (?, ?, ?, ?, ?)");
    return s.Bind(to_uid)
        .Bind(sender_uid)
        .Bind(static_cast<int64_t>(type))
        .Bind(static_cast<int64_t>(score))
        .Bind(time)
        .Run();
}

// A table name cannot be a bound parameter, so it is joined into the text; it must be a fixed name
// from the code, as in the callers here, and the table needs a uid column.
bool DevState::HasMark(const char* table, int64_t uid) {
    Stmt s(db_, (std::string("SELECT 1 FROM ") + table + " WHERE uid = ?").c_str());
    s.Bind(uid);
    return s.Row();
}

// Both statements take the uid as their one parameter, so a single Bind fits either. Setting a
// mark twice or clearing an absent one succeeds without change.
bool DevState::SetMark(const char* table, int64_t uid, bool on) {
    const std::string sql = on ? std::string("INSERT OR IGNORE INTO ") + table + " (uid) VALUES (?)"
                               : std::string("DELETE FROM ") + table + " WHERE uid = ?";
    Stmt s(db_, sql.c_str());
    return s.Bind(uid).Run();
}

bool DevState::IsGameMaster(int64_t uid) { return HasMark("game_masters", uid); }

bool DevState::SetGameMaster(int64_t uid, bool gm) { return SetMark("game_masters", uid, gm); }

// 0 means nothing is pending; DrawGashaItem starts at 1, so a drawn item is never mistaken for it.
int32_t DevState::PendingGasha(int64_t uid) {
    Stmt s(db_, "SELECT item FROM gasha WHERE uid = ?");
    s.Bind(uid);
    return s.Row() ? static_cast<int32_t>(s.Int(0)) : 0;
}

bool DevState::SetPendingGasha(int64_t uid, int32_t item) {
    Stmt s(db_, "INSERT OR REPLACE INTO gasha (uid, item) VALUES (?, ?)");
    return s.Bind(uid).Bind(static_cast<int64_t>(item)).Run();
}

int32_t DevState::DrawGashaItem() {
    // A small linear congruential generator: the same draws for the same seed on every host.
    gasha_draws_ = gasha_draws_ * 1103515245u + 12345u;
    // The higher bits are used because the lowest bits of such a generator repeat after very few
    // draws. The result lies in 1 to 8: with seed 1 the first state is 1103527590, shifted 16838,
    // remainder 6, item 7.
    return static_cast<int32_t>((gasha_draws_ >> 16) % 8) + 1;
}

std::vector<int64_t> DevState::Friends(int64_t uid) {
    std::vector<int64_t> out;
    Stmt s(db_, "SELECT friend_uid FROM friends WHERE uid = ? ORDER BY friend_uid");
    s.Bind(uid);
    while (s.Row()) out.push_back(s.Int(0));
    return out;
}

// Stores the friendship in both directions and returns true if at least one row was new, so a
// one-sided friendship is completed and counts as added, while an existing mutual one gives false.
// Callers rule out a equal to b first.
bool DevState::AddFriends(int64_t a, int64_t b) {
    int changed = 0;
    for (const auto& [from, to] : {std::pair<int64_t, int64_t>{a, b}, {b, a}}) {
        Stmt s(db_, "INSERT OR IGNORE INTO friends (uid, friend_uid) VALUES (?, ?)");
        if (!s.Bind(from).Bind(to).Run()) return false;
        // An ignored duplicate insert counts as 0 changes, which is how an existing row is told
        // from a new one.
        changed += sqlite3_changes(db_);
    }
    return changed > 0;
}

bool DevState::SetPhoneNumber(int64_t uid, const std::string& number) {
    Stmt s(db_, "INSERT OR REPLACE INTO phones (uid, number) VALUES (?, ?)");
    return s.Bind(uid).Bind(number).Run();
}

std::string DevState::PhoneNumber(int64_t uid) {
    Stmt s(db_, "SELECT number FROM phones WHERE uid = ?");
    s.Bind(uid);
    return s.Row() ? s.Blob(0) : std::string();
}

// Matches the exact stored bytes, with no normalizing of spaces or prefixes. Several players may
// share a number, and the asking player can be among them, so SyncFriends skips the own uid.
std::vector<int64_t> DevState::PlayersWithPhone(const std::string& number) {
    std::vector<int64_t> out;
    Stmt s(db_, "SELECT uid FROM phones WHERE number = ? ORDER BY uid");
    s.Bind(number);
    while (s.Row()) out.push_back(s.Int(0));
    return out;
}

// Highest score first; equal scores are ordered by uid, so the ranking is stable between calls.
std::vector<Player> DevState::League(int64_t league_id) {
    std::vector<Player> out;
    Stmt s(db_, (std::string("SELECT ") + kPlayerColumns +
                 " FROM players WHERE weekly_league_id = ? ORDER BY score DESC, uid").c_str());
    s.Bind(league_id);
    while (s.Row()) out.push_back(ReadPlayer(s));
    return out;
}

// RemoveHeartMessage counts positions in this same order; changing one ORDER BY without the other
// would make the client use up the wrong message.
std::vector<HeartMessageRow> DevState::HeartMessages(int64_t to_uid) {
    std::vector<HeartMessageRow> out;
    Stmt s(db_, "SELECT from_uid, type FROM heart_messages WHERE to_uid = ? ORDER BY id");
    s.Bind(to_uid);
    while (s.Row()) out.push_back({s.Int(0), static_cast<int32_t>(s.Int(1))});
    return out;
}

std::vector<PrideMessageRow> DevState::PrideMessages(int64_t to_uid) {
    std::vector<PrideMessageRow> out;
    Stmt s(db_, "SELECT sender_uid, type, score, recv_time FROM pride_messages WHERE to_uid = ? ORDER BY id");
    s.Bind(to_uid);
    while (s.Row())
        out.push_back({s.Int(0), static_cast<int32_t>(s.Int(1)), static_cast<int32_t>(s.Int(2)), s.Int(3)});
    return out;
}

// Kind 0 holds the gold offers and kind 1 the money offers, as Seed writes them. The order matters
// to callers, which pick rows by position.
std::vector<PriceRow> DevState::Prices(int kind) {
    std::vector<PriceRow> out;
    Stmt s(db_, "SELECT type, amount, price FROM prices WHERE kind = ? ORDER BY idx");
    s.Bind(kind);
    while (s.Row())
        out.push_back({static_cast<int32_t>(s.Int(0)), static_cast<int32_t>(s.Int(1)),
                       static_cast<int32_t>(s.Int(2))});
    return out;
}

// One row per uid: saving replaces the previous token. The sequence number and its reply go in
// with one statement, so they always belong together. The number is widened to 64 bits, so values
// above 2147483647 survive the trip and are narrowed back in FindSession.
bool DevState::SaveSession(const Session& session) {
    Stmt s(db_, "INSERT OR REPLACE INTO sessions (uid, token, last_sequence, last_reply) VALUES (?, ?, ?, ?)");
    return s.Bind(session.uid).Bind(session.token).Bind(static_cast<int64_t>(session.last_sequence))
        .Bind(session.last_reply).Run();
}

bool DevState::FindSession(int64_t uid, Session* out) {
    Stmt s(db_, "SELECT uid, token, last_sequence, last_reply FROM sessions WHERE uid = ?");
    s.Bind(uid);
    if (!s.Row()) return false;
    out->uid = s.Int(0);
    out->token = s.Blob(1);
    out->last_sequence = static_cast<uint32_t>(s.Int(2));
    out->last_reply = s.Blob(3);
    return true;
}

// Only books the payment as unfolded; the player's cash does not move until FoldRecharges. A known
// order id is refused, so one order cannot be booked twice.
bool DevState::AddRecharge(const std::string& order_id, int64_t uid, int32_t gold) {
    if (HasRecharge(order_id)) return false;
    Stmt s(db_, "INSERT INTO recharges (order_id, uid, gold, folded) VALUES (?, ?, ?, 0)");
    return s.BindText(order_id).Bind(uid).Bind(static_cast<int64_t>(gold)).Run();
}

bool DevState::HasRecharge(const std::string& order_id) {
    Stmt s(db_, "SELECT 1 FROM recharges WHERE order_id = ?");
    s.BindText(order_id);
    return s.Row();
}

// Moves all unfolded payments of a player into cash and returns the gold added. With cash 20 and
// open payments of 100 and 50, cash becomes 170 and 150 is returned; a second call finds nothing
// open and returns 0. Failure also gives 0. A Player copy read before this call holds the old
// cash, which is why GoldSync reads the player afterwards.
int32_t DevState::FoldRecharges(int64_t uid) {
    int64_t gold = 0;
    {
        Stmt s(db_, "SELECT COALESCE(SUM(gold), 0) FROM recharges WHERE uid = ? AND folded = 0");
        s.Bind(uid);
        if (s.Row()) gold = s.Int(0);
    }
    if (gold == 0) return 0;
    Player p;
    if (!FindPlayer(uid, &p)) return 0;
    p.cash += static_cast<int32_t>(gold);
    Stmt mark(db_, "UPDATE recharges SET folded = 1 WHERE uid = ? AND folded = 0");
    // The rows are marked before the cash is written: if marking fails, nothing is credited, so
    // the same payments cannot be added again by the next call.
    if (!mark.Bind(uid).Run() || !UpdatePlayer(p)) return 0;
    return static_cast<int32_t>(gold);
}

bool DevState::LastWeekDue(int64_t uid) { return HasMark("last_week_due", uid); }

bool DevState::SetLastWeekDue(int64_t uid, bool due) { return SetMark("last_week_due", uid, due); }

namespace {
// The profile fields a row holds, one bit each.
enum ProfileField { kGender = 1, kBirthYear = 2, kRegion = 4, kPhoto = 8 };
}  // namespace

Profile DevState::FindProfile(int64_t uid) {
    Profile p;
    Stmt s(db_, "SELECT fields, is_man, birth_year, region, photo_num FROM profiles WHERE uid = ?");
    s.Bind(uid);
    // Without a row the default Profile is returned, the same starting point UpdateProfile uses
    // for a first change.
    if (!s.Row()) return p;
    // The bits tell a field never set from one set to zero or empty: fields 5 means gender and
    // region are given, whatever the other columns hold.
    const int64_t fields = s.Int(0);
    p.has_gender = (fields & kGender) != 0;
    p.is_man = s.Int(1) != 0;
    p.has_birth_year = (fields & kBirthYear) != 0;
    p.birth_year = static_cast<int32_t>(s.Int(2));
    p.has_region = (fields & kRegion) != 0;
    p.region = s.Blob(3);
    p.has_photo = (fields & kPhoto) != 0;
    p.photo_num = static_cast<int32_t>(s.Int(4));
    return p;
}

bool DevState::UpdateProfile(int64_t uid, const Profile& changes) {
    // INSERT OR REPLACE rewrites the whole row, so the stored profile is loaded first and only the
    // fields present in `changes` are laid over it. A field can be set or overwritten this way but
    // not cleared.
    Profile p = FindProfile(uid);
    if (changes.has_gender) {
        p.has_gender = true;
        p.is_man = changes.is_man;
    }
    if (changes.has_birth_year) {
        p.has_birth_year = true;
        p.birth_year = changes.birth_year;
    }
    if (changes.has_region) {
        p.has_region = true;
        p.region = changes.region;
    }
    if (changes.has_photo) {
        p.has_photo = true;
        p.photo_num = changes.photo_num;
    }
    // A row with only the gender has 1; adding a birth year makes it 3. These bits are kept in
    // state files, so the enum values must not be renumbered.
    const int64_t fields = (p.has_gender ? kGender : 0) | (p.has_birth_year ? kBirthYear : 0) |
                           (p.has_region ? kRegion : 0) | (p.has_photo ? kPhoto : 0);
    Stmt s(db_,
           "INSERT OR REPLACE INTO profiles (uid, fields, is_man, birth_year, region, photo_num)"
           " VALUES (?, ?, ?, ?, ?, ?)");
    return s.Bind(uid)
        .Bind(fields)
        .Bind(int64_t{p.is_man})
        .Bind(int64_t{p.birth_year})
        .Bind(p.region)
        .Bind(int64_t{p.photo_num})
        .Run();
}

// Every upload is a new row, repeats included, and Uploads returns them in arrival order. The body
// is bound as a blob, so zero bytes and non-text content come back unchanged.
bool DevState::StoreUpload(const std::string& path, const std::string& body) {
    Stmt s(db_, "INSERT INTO uploads (path, body) VALUES (?, ?)");
    return s.BindText(path).Bind(body).Run();
}

std::vector<std::string> DevState::Uploads(const std::string& path) {
    std::vector<std::string> out;
    Stmt s(db_, "SELECT body FROM uploads WHERE path = ? ORDER BY id");
    s.BindText(path);
    while (s.Row()) out.push_back(s.Blob(0));
    return out;
}

}  // namespace devserver
