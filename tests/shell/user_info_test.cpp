/*
 * Tests how UserInfo keeps the player's state: hearts and their refill clock, friend and weekly
 * rankings, login replies, messages, the token and sequence number, and the phone number and
 * password it looks up when constructed. The tests fill a model with protobuf messages, or
 * construct it over prepared storage, and check what it then reports. Entries() makes ranking
 * lists and Uids() reduces them to an order that can be compared. Time, random draws, platform
 * answers and credential storage can all be scripted, which makes exact expectations possible.
 * UserDefault, RandomWrapper, GameLogic and CredentialStore are shared instances, so a test
 * prepares them before the model uses them.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/UserDefault.h"
#include "net/MobileNetwork.h"
#include "play/GameLogic.h"
#include "protocol_zolt/packet.pb.h"
#include "shell/CredentialStore.h"
#include "shell/RandomWrapper.h"
#include "shell/TextManager.h"
#include "shell/UserInfo.h"
#include "support/game/GameHarness.h"

namespace zolt::test {
namespace {

// Builds a ranking list from (uid, score, number) rows and names each entry after its uid, so uid
// 101 becomes "server101". The result is a bare pointer because it goes to a model or to a
// set_allocated_ call, which takes it over; callers here do not delete it.
bi::RankingInfoList* Entries(std::initializer_list<std::tuple<int64_t, int32_t, const char*>> rows) {
    auto* list = new bi::RankingInfoList();
    for (const auto& [uid, score, number] : rows) {
        bi::RankingInfo* e = list->add_ranking_info_list();
        e->set_uid(uid);
        e->set_score(score);
        e->set_name("server" + std::to_string(uid));
        // A null number leaves the field unset, giving an entry with no phone number to match
        // against contacts. The string setter itself could not take null.
        if (number) e->set_number(number);
    }
    return list;
}

std::vector<int64_t> Uids(const bi::RankingInfoList* list) {
    std::vector<int64_t> out;
    for (const bi::RankingInfo& e : list->ranking_info_list()) out.push_back(e.uid());
    return out;
}

// A credential store whose writes can be made to fail.
class FlakyCredentialStore : public CredentialStore {
public:
    bool Read(std::string* password) override {
        // An empty value counts as nothing stored, so a fresh store and one after Remove() both
        // answer false and leave *password untouched.
        if (failReads || value_.empty()) return false;
        *password = value_;
        return true;
    }
    bool Write(const std::string& password) override {
        // A refused write keeps the previous value.
        if (failWrites) return false;
        value_ = password;
        return true;
    }
    bool Remove() override {
        value_.clear();
        return true;
    }
    bool failWrites = false;
    // Lets Write() succeed while Read() fails, like a store that accepts a password but cannot
    // give it back.
    bool failReads = false;

private:
    std::string value_;
};

class UserInfoTest : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        std::string texts;
        // Counted from 0, line n reads "text n", so an expected name such as "text 63" tells which
        // line was looked up. Both files are written before Init() so that it has them to load.
        for (int i = 0; i < 104; ++i) texts += "text " + std::to_string(i) + "\n";
        writeResource("text/text.txt", texts);
        writeResource("text/region.txt", "r\n");
        TextManager::instance()->Init();
    }
    void TearDown() override {
        // The store a test installs can be a local of its body, already destroyed by now, so the
        // pointer is dropped before the base class tears down the rest.
        CredentialStore::SetInstance(nullptr);
        GameHarness::TearDown();
    }
    // A logged-in model of uid 7 with a score and the given game record.
    std::unique_ptr<UserInfo> Model(int hearts = 5, int64_t lastRefill = 0) {
        auto model = std::make_unique<UserInfo>();
        // The records are made with new and not deleted here: the model holds them once they are
        // set.
        auto* user = new bi::UserInfo();
        user->set_uid(7);
        user->set_name("me");
        model->set_user_info(user);
        auto* game = new bi::GameInfo();
        game->set_heart(hearts);
        game->set_last_energy_inc_time(lastRefill);
        game->set_money(300);
        model->set_game_info(game);
        model->set_game_score(1234);
        return model;
    }
};

TEST_F(UserInfoTest, HeartRules) {
    // The expected values follow from a refill period of 480 s and a full box of 5. With 3 hearts
    // and 700 s gone, one period has passed: the count becomes 4 and the clock moves to now - 220,
    // so the time already waited still counts towards the next heart. After 1000 s two periods
    // (960 s) fill the box, and the spare 40 s are dropped as the clock goes to 0.
    const int64_t now = kStartTime;
    struct Case {
        const char* name;
        int hearts;
        int64_t refill;  // last refill time, relative to now
        int wantHearts;
        int64_t wantRefill;  // relative to now; 0 means the stored value 0
        // Selects an expected refill time of exactly 0, which an offset cannot express because
        // wantRefill is added to now.
        bool zeroRefill;
    } cases[] = {
        {"full box clears the clock", 5, -100, 5, 0, true},
        {"1000 s: two periods fill the box", 3, -1000, 5, 0, true},
        {"700 s: one heart, 220 s carried", 3, -700, 4, -220, false},
        {"479 s: nothing yet", 3, -479, 3, -479, false},
        {"clock behind the refill: nothing", 3, +500, 3, +500, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = Model(c.hearts, now + c.refill);
        model->update_heart_state();
        EXPECT_EQ(model->game_info()->heart(), c.wantHearts);
        EXPECT_EQ(model->game_info()->last_energy_inc_time(), c.zeroRefill ? 0 : now + c.wantRefill);
    }

    auto model = Model(4, now - 100);
    // 480 - 100 leaves 380 s. With the offset of 50, server time is 150 s past the refill, which
    // leaves 330.
    EXPECT_EQ(model->heart_refill_remain_time(), 380);
    model->set_server_sync_time(50);  // the server is 50 s ahead
    EXPECT_EQ(model->heart_refill_remain_time(), 330);
    // The count ends at 7, not 4 + 7. With more than 5 hearts nothing is left to refill, so the
    // clock is cleared and the remaining time is 0.
    model->IncreaseHeart(7);
    EXPECT_EQ(model->game_info()->heart(), 7);
    EXPECT_EQ(model->game_info()->last_energy_inc_time(), 0);
    EXPECT_EQ(model->heart_refill_remain_time(), 0);

    // From a full box the refill clock starts at server now; from 4 it stays.
    model = Model(5, 0);
    model->set_server_sync_time(10);
    model->DecreaseHeart();
    EXPECT_EQ(model->game_info()->heart(), 4);
    EXPECT_EQ(model->game_info()->last_energy_inc_time(), now + 10);
    // Server time is now + 15 at this point, but the clock is already running, so spending a
    // second heart must leave it at now + 10. Restarting it would push the next refill back with
    // every heart spent.
    setWallTime(now + 5);
    model->DecreaseHeart();
    EXPECT_EQ(model->game_info()->heart(), 3);
    EXPECT_EQ(model->game_info()->last_energy_inc_time(), now + 10);

    // The amount comes from GameLogic rather than from an argument: 300 - 120 = 180.
    GameLogic::instance()->SetTotalItemPrice(120);
    model->DecreaseJuksoon();
    EXPECT_EQ(model->game_info()->money(), 180);
}

TEST_F(UserInfoTest, FriendsListEndsWithAnimalsThenThePlayer) {
    auto model = Model();
    // The model appends uids 51 to 55 and 7 itself. GetFriendCount() still gives 2 because it
    // leaves out the animals and the player.
    model->UpdateRankingInfoList(Entries({{100, 10, nullptr}, {101, 20, nullptr}}));
    EXPECT_EQ(model->GetFriendCount(), 2);
    EXPECT_EQ(Uids(model->ranking_info_list()), (std::vector<int64_t>{100, 101, 51, 52, 53, 54, 55, 7}));
    // Index 2 is the first entry after the two friends. Checking both ends of the animals, uid 51
    // with "text 63" and uid 55 with "text 67", shows that names and uids run in step.
    const bi::RankingInfo& first = model->ranking_info_list()->ranking_info_list(2);
    EXPECT_EQ(first.name(), "text 63");
    EXPECT_EQ(first.score(), 800000);
    EXPECT_EQ(first.photo().default_num(), 12);
    EXPECT_EQ(model->ranking_info_list()->ranking_info_list(6).name(), "text 67");
    const bi::RankingInfo& mine = model->ranking_info_list()->ranking_info_list(7);
    EXPECT_EQ(mine.name(), "me");
    EXPECT_EQ(mine.score(), 1234);
    // Comparing addresses shows that the result points at the entry inside the list, not at a
    // copy.
    EXPECT_EQ(model->FindMyRanking(), &mine);

    // With the server's animals, those come instead.
    model->SetAnimalRankingInfoList(Entries({{900, 1, nullptr}}));
    model->UpdateRankingInfoList(Entries({{100, 10, nullptr}}));
    EXPECT_EQ(Uids(model->ranking_info_list()), (std::vector<int64_t>{100, 900, 7}));
    EXPECT_EQ(model->GetFriendCount(), 1);
    // An empty animal list falls back to the built-in ones.
    model->SetAnimalRankingInfoList(new bi::RankingInfoList());
    model->UpdateRankingInfoList(Entries({}));
    EXPECT_EQ(Uids(model->ranking_info_list()), (std::vector<int64_t>{51, 52, 53, 54, 55, 7}));

    // The friends list was built while the score was 1234, the weekly one after it became 5000.
    // UpdateMyScoreOfRankings() has to leave 5000 in the player's entry of both.
    model->set_game_score(5000);
    model->UpdateWeeklyRankingInfoList(Entries({{100, 9000, nullptr}}));
    model->UpdateMyScoreOfRankings();
    EXPECT_EQ(model->FindMyRanking()->score(), 5000);
    EXPECT_EQ(model->FindMyRankingInWeeklyLeague()->score(), 5000);
    // A missing list is a valid argument and simply gives no match.
    EXPECT_EQ(UserInfo::FindRankingOfUid(100, nullptr), nullptr);
}

TEST_F(UserInfoTest, ConnectRepliesTakeOverWhatTheyCarryAndKeepTheRest) {
    UserInfo model;
    // Makes a successful reply with only the records and values both logins share. Lists, messages
    // and the event address are left out, so that the second login can show what happens when they
    // are absent.
    auto reply = [](bool need) {
        bp::PmBasicInfo r;
        r.set_success(true);
        r.set_sync_time(kStartTime + 30);
        r.set_secure_token(std::string(20, '\x5a'));
        bi::BasicInfo* info = r.mutable_basic_info();
        info->mutable_user_info()->set_uid(7);
        info->mutable_user_info()->set_name("me");
        info->mutable_game_info()->set_heart(3);
        info->set_game_score(50);
        info->set_need_last_week(need);
        return r;
    };
    bp::PmBasicInfo first = reply(true);
    bi::BasicInfo* info = first.mutable_basic_info();
    info->set_allocated_animal_ranking_info(Entries({{900, 1, nullptr}}));
    info->set_allocated_ranking_info_list(Entries({{100, 10, nullptr}}));
    info->mutable_heart_message_list()->add_heart_message_list()->set_uid(100);
    info->set_heart_message_box_version(3);
    info->set_event_url("https://events.example/");
    model.OnConnectResponse(first);
    EXPECT_TRUE(model.loginState());
    // The offset is the reply's time less the local clock: (kStartTime + 30) - kStartTime = 30.
    EXPECT_EQ(model.server_sync_time(), 30);
    // The reply's animals complete the friends list of the same reply; the own entry has its score.
    EXPECT_EQ(Uids(model.ranking_info_list()), (std::vector<int64_t>{100, 900, 7}));
    EXPECT_EQ(model.FindMyRanking()->score(), 50);
    EXPECT_EQ(model.get_heart_message_size(), 1);
    EXPECT_TRUE(model.need_last_week());
    EXPECT_EQ(model.event_url(), "https://events.example/");
    // Index 19 is the last of the 20 token bytes, so this also shows that the token was not cut
    // short.
    EXPECT_EQ(model.GetToken()[19], '\x5a');
    EXPECT_EQ(CSingleton<MobileNetwork>::Get()->uid(), 7);
    // The stored time is the local one; the server's would be kStartTime + 30.
    EXPECT_EQ(engine::UserDefault::getInstance()->getInteger64ForKey("rank_sync"), kStartTime);

    // A second login without lists keeps them; the flag stays set; the event address is replaced.
    bp::PmBasicInfo second = reply(false);
    // One heart instead of the first reply's 3 shows that the game record is replaced even though
    // the lists are kept.
    second.mutable_basic_info()->mutable_game_info()->set_heart(1);
    model.OnConnectResponse(second);
    EXPECT_EQ(model.game_info()->heart(), 1);
    EXPECT_EQ(Uids(model.ranking_info_list()), (std::vector<int64_t>{100, 900, 7}));
    EXPECT_EQ(model.get_heart_message_size(), 1);
    EXPECT_EQ(model.GetHeartMessageListVersion(), 3);
    EXPECT_TRUE(model.need_last_week());
    EXPECT_EQ(model.event_url(), "");

    // A refused login only clears the login state.
    bp::PmBasicInfo refused;
    refused.set_success(false);
    // The token is present but empty, so the check below proves that a refused reply does not
    // overwrite the held one.
    refused.set_secure_token("");
    model.OnConnectResponse(refused);
    EXPECT_FALSE(model.loginState());
    EXPECT_EQ(model.uid(), 7);
    EXPECT_EQ(model.GetToken()[0], '\x5a');
}

TEST_F(UserInfoTest, SmallWeeklyLeaguesGetRandomScoresForZeros) {
    auto model = Model();
    model->set_game_score(0);
    // There is one value for each of the three zero scores, used in list order: uid 1 gets 11, uid
    // 3 gets 22 and uid 4 gets 33, while 500 and 7 stay as they are.
    RandomWrapper::instance()->Script({11, 22, 33});
    model->UpdateWeeklyRankingInfoList(
        Entries({{1, 0, nullptr}, {2, 500, nullptr}, {3, 0, nullptr}, {4, 0, nullptr}, {5, 7, nullptr}}));
    std::vector<int32_t> scores;
    for (const auto& e : model->weekly_ranking_info_list()->ranking_info_list()) scores.push_back(e.score());
    // The player's own entry (0) is added after and never drawn for.
    EXPECT_EQ(scores, (std::vector<int32_t>{11, 500, 22, 33, 7, 0}));
    EXPECT_EQ(RandomWrapper::instance()->ScriptedLeft(), 0u);

    // Five received entries still count as a small league; six do not, so their zeros stay. The
    // player's own entry is not part of that count, or the list above would already have had six.
    model->UpdateWeeklyRankingInfoList(Entries({{1, 0, nullptr},
                                                {2, 0, nullptr},
                                                {3, 0, nullptr},
                                                {4, 0, nullptr},
                                                {5, 0, nullptr},
                                                {6, 0, nullptr}}));
    for (const auto& e : model->weekly_ranking_info_list()->ranking_info_list()) EXPECT_EQ(e.score(), 0);
}

TEST_F(UserInfoTest, ContactNamesReplaceServerNamesFirstContactWins) {
    auto model = Model();
    // Two contacts share "010" so that the order of adding decides: the entry with that number
    // must become "Mum", not "Other".
    Contact first("Mum", "010"), second("Other", "010"), third("Dad", "020");
    model->contacts().AddContact(&first);
    model->contacts().AddContact(&second);
    model->contacts().AddContact(&third);
    model->UpdateRankingInfoList(Entries({{100, 1, "010"}, {101, 1, "999"}, {102, 1, nullptr}}));
    const auto& list = model->ranking_info_list()->ranking_info_list();
    EXPECT_EQ(list.Get(0).name(), "Mum");
    // The number "999" matches no contact and the next entry has no number at all; both keep the
    // server's name.
    EXPECT_EQ(list.Get(1).name(), "server101");
    EXPECT_EQ(list.Get(2).name(), "server102");

    // The weekly list arrives while there are no contacts, so nothing can rename its entry yet.
    // ContactsCrawlCompleted() must then go over the lists already held, which turns "020" into
    // "Dad".
    model->contacts().getListVector().clear();
    model->UpdateWeeklyRankingInfoList(Entries({{100, 1, "020"}}));
    model->contacts().AddContact(&third);
    model->ContactsCrawlCompleted();
    EXPECT_EQ(model->weekly_ranking_info_list()->ranking_info_list(0).name(), "Dad");
    // The contacts are locals declared after the model and are destroyed before it, so the list is
    // emptied while they still exist.
    model->contacts().getListVector().clear();
}

TEST_F(UserInfoTest, TokenAndSequence) {
    UserInfo model;
    // The lengths sit around the token size of 20: 19 bytes are padded with a 0, 20 fit exactly,
    // and of 21 the last is cut off.
    for (size_t length : {19u, 20u, 21u}) {
        SCOPED_TRACE(length);
        std::string token(length, '\0');
        // The bytes start at 1, so a padding 0 cannot be mistaken for token data.
        for (size_t i = 0; i < length; ++i) token[i] = static_cast<char>(i + 1);
        model.SetToken(token.data(), token.size());
        for (size_t i = 0; i < 20; ++i)
            EXPECT_EQ(model.GetToken()[i], i < length ? static_cast<char>(i + 1) : 0);
    }
    // The call returns the current number and raises it afterwards, so the first one handed out is
    // 0.
    EXPECT_EQ(model.IncSequence(), 0u);
    EXPECT_EQ(model.IncSequence(), 1u);
    // This is the largest unsigned 32-bit value. It is still handed out, and the next number wraps
    // round to 0.
    model.set_next_sequence(4294967295u);
    EXPECT_EQ(model.IncSequence(), 4294967295u);
    EXPECT_EQ(model.IncSequence(), 0u);
    model.InitSequence();
    EXPECT_EQ(model.IncSequence(), 0u);
}

TEST_F(UserInfoTest, MessagesAreCopiedAndCountedAgainstFriends) {
    auto model = Model();
    EXPECT_EQ(model->GetHeartMessageListVersion(), -1);
    auto* hearts = new bi::HeartMessageList();
    // The senders are a friend, a built-in animal and a stranger. All three count towards the list
    // size, but 999 is in neither group and drops out of the actual count.
    for (int64_t from : {100, 55, 999}) {
        bi::HeartMessage* m = hearts->add_heart_message_list();
        m->set_uid(from);
        m->set_type(100);
    }
    model->UpdateHeartMessageList(hearts, 3);
    EXPECT_EQ(model->GetHeartMessageListVersion(), 3);
    ASSERT_EQ(model->get_heart_message_size(), 3);
    // The actual count is taken against the friends list, so that list has to be in place before
    // the count is asked for.
    model->UpdateRankingInfoList(Entries({{100, 1, nullptr}}));
    EXPECT_EQ(model->get_actual_heart_message_size(), 2);  // 100 and the animal 55
    // Removal closes the gap: the message from 55 moves from index 1 to index 0.
    model->remove_heart_message(0);
    EXPECT_EQ(model->get_heart_message(0)->uid, 55);

    auto* prides = new bi::PrideMessageList();
    bi::PrideMessage* p = prides->add_pride_message_list();
    p->set_sender_uid(5);
    p->set_type(2);
    p->set_score(77);
    p->set_recv_time(1000);
    model->UpdatePrideMessageList(prides, 9);
    ASSERT_EQ(model->GetPrideMessageCount(), 1);
    EXPECT_EQ(model->GetPrideMessage(0)->score, 77);
    EXPECT_EQ(model->GetPrideMessage(0)->recv_time, 1000);
}

TEST_F(UserInfoTest, PhoneNumberFromThePlatformOrAFreshSubstitute) {
    platform().setAnswer("phoneNumber", "01012345678");
    EXPECT_EQ(UserInfo().phone_number(), "01012345678");
    // A number from the platform is used as it stands, and no substitute is stored.
    EXPECT_FALSE(engine::UserDefault::getInstance()->hasKey("tnumber"));

    // The cast gives both elements the type const char*; a plain nullptr has a type of its own and
    // the loop's list could not be deduced.
    for (const char* answer : {"", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(answer ? "empty" : "missing");
        platform().setAnswer("phoneNumber", answer);
        // Each draw has 100 added, which makes it three digits long: "8888", 100 + 0 and 100 + 798
        // give "8888100898". Null and empty answers must lead to the same result.
        RandomWrapper::instance()->Script({0, 798});
        EXPECT_EQ(UserInfo().phone_number(), "8888100898");
        engine::UserDefault::getInstance()->reload();
        EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("tnumber"), "8888100898");
    }
    // A new number at every start.
    RandomWrapper::instance()->Script({1, 2});
    EXPECT_EQ(UserInfo().phone_number(), "8888101102");
}

TEST_F(UserInfoTest, LegacyPasswordMovesOnlyOnceTheStoreHoldsIt) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setStringForKey("user_id", "player1");
    store->setStringForKey("password", "s3cret-pass");
    store->flush();

    // The password is moved while a UserInfo is being constructed, so each model below stands for
    // one start of the game, with the settings and this store lasting from one start to the next.
    FlakyCredentialStore flaky;
    flaky.failWrites = true;
    CredentialStore::SetInstance(&flaky);
    {
        UserInfo model;
        EXPECT_EQ(model.user_id(), "player1");
        EXPECT_EQ(model.password(), "s3cret-pass");
        EXPECT_TRUE(store->hasKey("password"));  // kept for the next start
    }
    flaky.failWrites = false;
    {
        UserInfo model;  // the next start moves it
        EXPECT_EQ(model.password(), "s3cret-pass");
        EXPECT_FALSE(store->hasKey("password"));
    }
    {
        UserInfo model;  // and later starts read the protected store
        EXPECT_EQ(model.password(), "s3cret-pass");
    }

    // A write the store does not give back keeps the key; once the store holds the password,
    // the next start drops the key.
    store->setStringForKey("password", "0ther-pass");
    store->flush();
    // The protected store is emptied and its reads fail, so the write is accepted but cannot be
    // confirmed. The key in the settings is then the only copy known to be readable, and deleting
    // it could lose the password.
    flaky.Remove();
    flaky.failReads = true;
    EXPECT_EQ(UserInfo().password(), "0ther-pass");
    EXPECT_TRUE(store->hasKey("password"));
    flaky.failReads = false;
    EXPECT_EQ(UserInfo().password(), "0ther-pass");
    EXPECT_FALSE(store->hasKey("password"));
    // Reading the settings again checks that the removal was saved and not only made in memory.
    store->reload();
    EXPECT_FALSE(store->hasKey("password"));
}

TEST_F(UserInfoTest, DesktopStoreKeepsThePasswordInItsOwnPrivateFileOnly) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setStringForKey("password", "s3cret-pass");
    store->flush();
    // Capturing begins before the model exists, so that anything printed while the password is
    // moved is caught. Fetching the captured text below ends it.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    {
        UserInfo model;
        EXPECT_EQ(model.password(), "s3cret-pass");
    }
    const std::string out = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_EQ(out.find("s3cret-pass"), std::string::npos);
    EXPECT_EQ(UserInfo().password(), "s3cret-pass");

    const std::string credential = FileCredentialStore::FilePath();
    // The word struct is needed because a function named stat hides the type of the same name.
    struct stat st {};
    ASSERT_EQ(stat(credential.c_str(), &st), 0);
    // The mask drops the file type bits; 0600 lets the owner read and write and gives nobody else
    // access.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Looks through every other regular file under the writable directory, including subfolders,
    // because the old plain copy must not survive in any of them. Files are read as raw bytes so
    // that the search does not depend on their format.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(writableDir())) {
        if (!entry.is_regular_file() || entry.path() == credential) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        EXPECT_EQ(bytes.str().find("s3cret-pass"), std::string::npos) << entry.path();
    }
    EXPECT_TRUE(FileCredentialStore().Remove());
    EXPECT_FALSE(FileCredentialStore().Read(nullptr));
}

TEST_F(UserInfoTest, ALoginReplyWithoutItsRecordsKeepsTheHeldOnes) {
    UserInfo* model = UserInfo::instance();
    auto* user = new bi::UserInfo();
    user->set_uid(7);
    model->set_user_info(user);
    auto* game = new bi::GameInfo();
    game->set_heart(3);
    model->set_game_info(game);
    // The reply has a token but no basic_info. Reading an unset protobuf message yields default
    // values, so taking the records over unchecked would replace uid 7 and the 3 hearts with
    // zeros.
    bp::PmBasicInfo reply;
    reply.set_success(true);
    reply.set_secure_token(std::string(20, 'x'));
    model->OnConnectResponse(reply);
    EXPECT_TRUE(model->loginState());
    // The addresses are compared as well as the values, to show that the held objects themselves
    // were kept.
    ASSERT_EQ(model->user_info(), user);
    EXPECT_EQ(model->uid(), 7);
    ASSERT_EQ(model->game_info(), game);
    EXPECT_EQ(model->game_info()->heart(), 3);
}

TEST_F(UserInfoTest, HandingBackTheHeldRecordKeepsIt) {
    UserInfo model;
    auto* user = new bi::UserInfo();
    user->set_name("me");
    auto* game = new bi::GameInfo();
    game->set_money(300);
    auto* friends = new bi::FriendList();
    friends->add_friend_uids(9);
    bi::RankingInfoList* ranking = Entries({{3, 10, nullptr}});
    bi::RankingInfoList* weekly = Entries({{4, 20, nullptr}});
    bi::RankingInfoList* animals = Entries({{51, 30, nullptr}});
    size_t ranking_size = 0, weekly_size = 0;
    // The second round passes the very pointers the model already holds. A setter that freed its
    // old record before storing the new one would then keep a pointer to freed memory, so each
    // must notice that both are the same.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        model.set_user_info(user);
        model.set_game_info(game);
        model.set_friend_list(friends);
        model.SetAnimalRankingInfoList(animals);
        model.UpdateRankingInfoList(ranking);
        model.UpdateWeeklyRankingInfoList(weekly);
        ASSERT_EQ(model.user_info(), user);
        EXPECT_EQ(model.user_info()->name(), "me");
        ASSERT_EQ(model.game_info(), game);
        EXPECT_EQ(model.game_info()->money(), 300);
        ASSERT_EQ(model.friend_list(), friends);
        EXPECT_EQ(model.friend_list()->friend_uids_size(), 1);
        ASSERT_EQ(model.animal_ranking_info_list(), animals);
        EXPECT_EQ(Uids(animals), std::vector<int64_t>{51});
        // A list handed back is not taken over again: no second round of animals and own entry.
        ASSERT_EQ(model.ranking_info_list(), ranking);
        ASSERT_EQ(model.weekly_ranking_info_list(), weekly);
        // The first round makes each list longer than the single entry it came with. That size is
        // remembered, and the second round must not add to it.
        if (round == 0) {
            ranking_size = Uids(ranking).size();
            weekly_size = Uids(weekly).size();
            EXPECT_GT(ranking_size, 1u);
            EXPECT_GT(weekly_size, 1u);
        }
        EXPECT_EQ(Uids(ranking).size(), ranking_size);
        EXPECT_EQ(Uids(weekly).size(), weekly_size);
    }
}

}  // namespace
}  // namespace zolt::test
