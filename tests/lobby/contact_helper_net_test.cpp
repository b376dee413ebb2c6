// The contacts helper: the "contacts.dat" cache read and written byte for byte with the crawl's
// record rules, owner-only; the crawl taken over once, with the friend sync to the fake game
// server (numbers only, never without a uid), and an empty crawl that keeps the old cache.

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "lobby/ContactHelperNode.h"
#include "net/PacketReceiverNode.h"
#include "protocol_zolt/packet.pb.h"
#include "shell/UserInfo.h"
#include "support/game/NetHarness.h"

namespace zolt::test {
namespace {

using Contacts = std::vector<std::pair<std::string, std::string>>;

Contacts ListOf(const ContactHelperNode* helper) {
    Contacts out;
    if (const ContactsList* list = helper->contact_list())
        for (const Contact* c : list->getListVector()) out.emplace_back(c->name, c->number);
    return out;
}

class ContactHelperTest : public NetHarness {
protected:
    ContactHelperNode* helper() { return ContactHelperNode::instance(); }
    // The helper as a new process finds it (a director reset), back under the running scene.
    void freshHelper() {
        engine::Director::getInstance()->reset();
        connectTo(server.port());
    }
    std::string cachePath() const { return writableDir() + ContactHelperNode::kCacheFile; }
    void writeCache(const std::string& bytes) { std::ofstream(cachePath(), std::ios::binary) << bytes; }
    std::string readCache() const {
        std::ifstream in(cachePath(), std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    size_t callsOf(const std::string& name) {
        size_t n = 0;
        for (const std::string& c : platform().calls()) n += c.rfind(name, 0) == 0;
        return n;
    }
    // The sync requests the fake server received, parsed.
    std::vector<bp::PmRequestSyncFriends> syncs() const {
        std::vector<bp::PmRequestSyncFriends> out;
        for (const gameserver::RecordedRequest& r : server.requests()) {
            if (r.header.command != pt::REQUEST_SYNC_FRIEND) continue;
            out.emplace_back();
            EXPECT_TRUE(out.back().ParseFromArray(r.body.data(), static_cast<int>(r.body.size())));
        }
        return out;
    }
};

TEST_F(ContactHelperTest, TheCacheLoadsByTheRecordRulesAndSavesTheSameBytes) {
    const std::string p255 = std::string(250, 'n') + "::123";  // 255 bytes: kept
    const std::string p256 = std::string(251, 'n') + "::123";  // 256 bytes: skipped
    const std::string n64 = "N::" + std::string(64, '1');      // a number of 64 bytes: kept
    const std::string n65 = "M::" + std::string(65, '2');      // 65 bytes: skipped
    struct Case {
        const char* what;
        std::string file;
        Contacts loaded;
        std::string saved;  // the cache written back from what was loaded
    } cases[] = {
        {"two records",
         "Home::123||Office::456",
         {{"Home", "123"}, {"Office", "456"}},
         "Home::123||Office::456"},
        {"a single bar cuts", "A|B::5", {{"B", "5"}}, "B::5"},
        {"later separators stay in the number",
         "Home:::7||x::a::b",
         {{"Home", ":7"}, {"x", "a::b"}},
         "Home:::7||x::ab"},
        {"an empty name", "::555", {{"", "555"}}, "::555"},
        {"runs of bars", "||a::1|||b::2||", {{"a", "1"}, {"b", "2"}}, "a::1||b::2"},
        {"pieces without a separator", "abc||d:e||f::", {{"f", ""}}, "f::"},
        {"limits",
         p255 + "||" + p256 + "||" + n64 + "||" + n65,
         {{std::string(250, 'n'), "123"}, {"N", std::string(64, '1')}},
         p255 + "||" + n64},
        {"bytes of any value",
         std::string("\xff\xfe::0\x01", 6),
         {{"\xff\xfe", std::string("0\x01", 2)}},
         std::string("\xff\xfe::0\x01", 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshHelper();
        writeCache(c.file);
        EXPECT_TRUE(helper()->LoadCachedContacts());
        EXPECT_EQ(ListOf(helper()), c.loaded);
        std::remove(cachePath().c_str());
        helper()->SaveContactForCache();
        EXPECT_EQ(readCache(), c.saved);
    }
}

TEST_F(ContactHelperTest, ALoadWithoutRecordsMakesNoListAndASecondLoadAppends) {
    for (const char* file : {"", "|||", "no separator"}) {
        SCOPED_TRACE(file);
        writeCache(file);
        EXPECT_FALSE(helper()->LoadCachedContacts());
        EXPECT_EQ(helper()->contact_list(), nullptr);
    }
    std::remove(cachePath().c_str());
    EXPECT_FALSE(helper()->LoadCachedContacts());
    writeCache("a::1");
    EXPECT_TRUE(helper()->LoadCachedContacts());
    EXPECT_TRUE(helper()->LoadCachedContacts());
    EXPECT_EQ(ListOf(helper()), (Contacts{{"a", "1"}, {"a", "1"}}));
    // Nothing to read: the list it already holds still counts.
    std::remove(cachePath().c_str());
    EXPECT_FALSE(helper()->LoadCachedContacts());
    EXPECT_EQ(ListOf(helper()), (Contacts{{"a", "1"}, {"a", "1"}}));
}

TEST_F(ContactHelperTest, SavingCleansTheSeparatorsOutOfNamesAndNumbersAndKeepsTheFilePrivate) {
    ContactsList* list = helper()->contact_list();
    EXPECT_EQ(list, nullptr);
    // An older cache, readable by everyone, is replaced.
    writeCache("old::1");
    chmod(cachePath().c_str(), 0644);
    platform().setAnswer("contacts", "x::1");
    helper()->StartCrawling();
    helper()->CheckCrawlContactFinished();
    list = helper()->contact_list();
    ASSERT_NE(list, nullptr);
    list->AddContact(new Contact("A::B", "1||2"));
    list->AddContact(new Contact("A|B", "5"));
    list->AddContact(new Contact("Home:", "7"));
    list->AddContact(new Contact("::||::", "|:|"));
    // Removing one separator may join another: cleaned until none is left.
    list->AddContact(new Contact("A:||:B", "1:||:2"));
    list->getListVector().push_back(nullptr);
    list->AddContact(new Contact("end", "9"));
    helper()->SaveContactForCache();
    EXPECT_EQ(readCache(), "x::1||AB::12||A|B::5||Home:::7||::|:|||AB::12||end::9");
    struct stat st {};
    ASSERT_EQ(stat(cachePath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(std::ifstream(cachePath() + ".tmp").good());
}

TEST_F(ContactHelperTest, TheFinishedCrawlIsTakenOverOnceWithTheFriendSync) {
    setPlayerUid(1000);
    writeCache("Cached::000");
    platform().setAnswer("contacts", "Ann::111||Bo::222||Ann::111");
    EXPECT_FALSE(helper()->crawl_done());
    helper()->CheckCrawlContactFinished();  // no crawl started: not finished
    EXPECT_FALSE(helper()->crawl_done());
    EXPECT_TRUE(syncs().empty());

    helper()->StartCrawling();
    EXPECT_EQ(ListOf(helper()), (Contacts{{"Cached", "000"}}));
    EXPECT_EQ(callsOf("startCrawlContactsList"), 1u);
    helper()->CheckCrawlContactFinished();
    EXPECT_TRUE(helper()->crawl_done());
    const Contacts crawled{{"Ann", "111"}, {"Bo", "222"}, {"Ann", "111"}};
    EXPECT_EQ(ListOf(helper()), crawled);
    EXPECT_EQ(readCache(), "Ann::111||Bo::222||Ann::111");

    // Numbers in list order, no names, without the loading overlay.
    ASSERT_TRUE(awaitReplies(pt::REQUEST_SYNC_FRIEND, 1));
    std::vector<bp::PmRequestSyncFriends> sent = syncs();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].uid(), 1000);
    EXPECT_EQ(sent[0].game_id(), bi::kLomariZolt);
    ASSERT_EQ(sent[0].contact_list_size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sent[0].contact_list(i).number(), crawled[static_cast<size_t>(i)].second);
        EXPECT_FALSE(sent[0].contact_list(i).has_name());
    }
    // The reply refreshes the rankings and detaches the helper, which lives on with its list.
    ASSERT_TRUE(awaitReplies(pt::REQUEST_RANKING, 1));
    EXPECT_EQ(helper()->getParent(), nullptr);
    EXPECT_EQ(ListOf(helper()), crawled);

    // Taken once: a later check asks nothing and sends nothing.
    const size_t checks = callsOf("isContactsCrawlFinished");
    platform().setAnswer("contacts", "Other::9");
    helper()->CheckCrawlContactFinished();
    EXPECT_EQ(callsOf("isContactsCrawlFinished"), checks);
    EXPECT_EQ(ListOf(helper()), crawled);
    for (int i = 0; i < 30; ++i) step();
    EXPECT_EQ(syncs().size(), 1u);
    // Neither a name nor a number reached the client log.
    const std::string log = clientLog();
    for (const char* secret : {"Ann", "111", "222"}) EXPECT_EQ(log.find(secret), std::string::npos) << secret;
}

TEST_F(ContactHelperTest, WithoutAUidOrWithAnEmptyCrawlNothingIsSent) {
    struct Case {
        const char* what;
        int64_t uid;
        const char* crawl;  // null: the platform answers nothing
        Contacts list;
        std::string cache;
    } cases[] = {
        {"no uid yet", 0, "Ann::111", {{"Ann", "111"}}, "Ann::111"},
        {"an empty crawl", 1000, "", {}, "Cached::000"},
        {"a crawl without records", 1000, "|||", {}, "Cached::000"},
        {"no answer", 1000, nullptr, {}, "Cached::000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshHelper();
        platform().reset();
        setPlayerUid(c.uid);
        writeCache("Cached::000");
        platform().setAnswer("contacts", c.crawl);
        helper()->StartCrawling();
        helper()->CheckCrawlContactFinished();
        EXPECT_TRUE(helper()->crawl_done());
        ASSERT_NE(helper()->contact_list(), nullptr);
        EXPECT_EQ(ListOf(helper()), c.list);
        EXPECT_EQ(readCache(), c.cache);
        for (int i = 0; i < 30; ++i) step();
        EXPECT_TRUE(syncs().empty());
    }
}

TEST(StrReplaceTest, ReplacesEveryOccurrenceWithoutRescanningTheReplacement) {
    EXPECT_EQ(str_replace("::", "", "a::b::::c"), "abc");
    EXPECT_EQ(str_replace("a", "aa", "aXa"), "aaXaa");
    EXPECT_EQ(str_replace("||", "|", "||||"), "||");
    EXPECT_EQ(str_replace("", "x", "abc"), "abc");
}

}  // namespace
}  // namespace zolt::test
