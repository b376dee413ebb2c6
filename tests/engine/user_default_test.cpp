/*
 * Checks that a key-value store keeps typed values in UserDefault.xml and reads them back
 * unchanged, even when keys and values hold markup or invalid text. Sets and deletes reach the
 * file without flush(), which adds the syncs that make the write durable. restart() drops the
 * instance and reads the file again, so a value seen after it came from disk and not from memory.
 * Other tests cover the fallback to defaults, damaged files and the escaping used in the file.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/UserDefault.h"
#include "support/engine/EngineHarness.h"

using namespace engine;

class UserDefaultTest : public zolt::test::EngineHarness {
protected:
    UserDefault* ud() { return UserDefault::getInstance(); }
    // A simulated restart: the store is read from the file again.
    UserDefault* restart() {
        UserDefault::purge();
        return UserDefault::getInstance();
    }
    // The temporary stream closes at the end of the statement, so the text is in the file before a
    // store reads it; binary mode keeps the bytes as they are.
    void writeStoreFile(const std::string& text) {
        std::ofstream(writableDir() + "UserDefault.xml", std::ios::binary) << text;
    }
};

TEST_F(UserDefaultTest, TypedValuesSurviveARestartWithoutFlush) {
    ud()->setBoolForKey("bool", true);
    // The lowest 32-bit integer, written as a difference because 2147483648 does not fit an int.
    ud()->setIntegerForKey("int", -2147483647 - 1);
    ud()->setInteger64ForKey("int64", 1234567890123LL);
    ud()->setFloatForKey("float", 0.1f);
    ud()->setDoubleForKey("double", 0.1);
    ud()->setStringForKey("string", "text");
    UserDefault* u = restart();
    EXPECT_TRUE(u->getBoolForKey("bool"));
    EXPECT_EQ(u->getIntegerForKey("int"), -2147483647 - 1);
    EXPECT_EQ(u->getInteger64ForKey("int64"), 1234567890123LL);
    // Compared exactly, so the stored text must carry enough digits to give back the same float,
    // and likewise the same double below.
    EXPECT_EQ(u->getFloatForKey("float"), 0.1f);
    EXPECT_EQ(u->getDoubleForKey("double"), 0.1);
    EXPECT_EQ(u->getStringForKey("string"), "text");
    EXPECT_FALSE(std::filesystem::exists(writableDir() + "UserDefault.xml.tmp"));
}

// A number is read from the whole text or not at all: 12abc gives the defaults, not 12. As an
// integer 3.75 is cut to 3, and 4294967296, which is 2^32, gives the default 7 instead of wrapping
// to 0, though it still reads as a double.
TEST_F(UserDefaultTest, MissingKeysAndUnconvertibleTextGiveTheDefault) {
    struct Case {
        const char* stored;  // null: key absent
        bool b;
        int i;
        double d;
    };
    // Defaults passed: true, 7, 2.5.
    const Case cases[] = {
        {nullptr, true, 7, 2.5}, {"true", true, 1, 1},
        {"false", false, 0, 0},  {"12", true, 12, 12},
        {"3.75", true, 3, 3.75}, {"0", false, 0, 0},
        {"abc", true, 7, 2.5},   {"12abc", true, 7, 2.5},
        {"", true, 7, 2.5},      {"4294967296", true, 7, 4294967296.0},  // beyond 32 bits: not an integer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(absent)");
        if (c.stored)
            ud()->setStringForKey("k", c.stored);
        else
            ud()->deleteValueForKey("k");
        EXPECT_EQ(ud()->getBoolForKey("k", true), c.b);
        EXPECT_EQ(ud()->getIntegerForKey("k", 7), c.i);
        EXPECT_EQ(ud()->getDoubleForKey("k", 2.5), c.d);
    }
    EXPECT_EQ(ud()->getInteger64ForKey("absent"), 0);
    EXPECT_EQ(ud()->getStringForKey("absent"), "");
    EXPECT_FALSE(ud()->getBoolForKey("absent"));
}

TEST_F(UserDefaultTest, AnyBytesAreSafeAsKeysAndValues) {
    // The third string passes its length, 3 + 1 + 4 = 8, because construction from a plain literal
    // would stop at the NUL.
    const std::string hostile[] = {
        "\" value=\"evil",
        "</entry><entry key=\"x\" value=\"y\"/>",
        std::string("nul\0byte", 8),
        "%41",
        "\xff\xfe invalid utf-8",
        "line\nbreak",
        "",
        "plain-key_1.2",
    };
    // Each string serves as a key and, behind v:, as a value, so the escaping of both is tested
    // and a value stored under the wrong key shows.
    for (const std::string& k : hostile) ud()->setStringForKey(k, "v:" + k);
    UserDefault* u = restart();
    for (const std::string& k : hostile) EXPECT_EQ(u->getStringForKey(k, "missing"), "v:" + k);
    // The key x would exist if the second string had closed its entry and opened another, and A if
    // %41 had been written unescaped and then decoded.
    EXPECT_FALSE(u->hasKey("x"));
    EXPECT_FALSE(u->hasKey("A"));
}

TEST_F(UserDefaultTest, DeleteRemovesTheKeyFromTheFile) {
    ud()->setStringForKey("password", "secret");
    ud()->setStringForKey("keep", "1");
    ud()->deleteValueForKey("password");
    UserDefault* u = restart();
    EXPECT_FALSE(u->hasKey("password"));
    EXPECT_EQ(u->getStringForKey("keep"), "1");
}

TEST_F(UserDefaultTest, FlushSyncsTheFileThenRenamesItThenSyncsTheDirectory) {
    namespace fs = std::filesystem;
    const fs::path file = writableDir() + "UserDefault.xml";
    const fs::path tmp = writableDir() + "UserDefault.xml.tmp";
    struct Sync {
        fs::path what;
        bool renamed;  // the store file holds the new value and no temporary file is left
    };
    std::vector<Sync> syncs;
    int failAt = -1;  // index of the sync that fails
    // Records each sync instead of doing it. The descriptor's link under /proc/self/fd tells which
    // file or directory is meant, and the files' state at that moment shows whether the rename has
    // happened. The return compares this call's index with failAt, where -1 matches none.
    UserDefault::setSyncFunction([&](int fd) {
        const fs::path what = fs::read_symlink("/proc/self/fd/" + std::to_string(fd));
        std::ifstream in(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        syncs.push_back({what, !fs::exists(tmp) && text.find("value=\"2\"") != std::string::npos});
        return static_cast<int>(syncs.size()) - 1 == failAt ? -1 : 0;
    });
    // Declared after syncs and failAt, so it is destroyed before them, also when an ASSERT leaves
    // early; otherwise the store would keep a function that refers to dead locals.
    struct Restore {
        ~Restore() { UserDefault::setSyncFunction(nullptr); }
    } restore;

    ud()->setIntegerForKey("level", 1);
    EXPECT_TRUE(syncs.empty());  // write-through alone does not sync
    ud()->setIntegerForKey("level", 2);
    ud()->flush();
    ASSERT_EQ(syncs.size(), 2u);
    // Compared as directories and not as text, because the link gives a resolved path that may be
    // spelt differently.
    EXPECT_TRUE(fs::equivalent(syncs[0].what.parent_path(), writableDir()));
    EXPECT_EQ(syncs[0].what.filename(), "UserDefault.xml.tmp");
    // The second set already put value 2 in the store file, so it is the temporary file still
    // being there that makes this false.
    EXPECT_FALSE(syncs[0].renamed);
    EXPECT_TRUE(fs::equivalent(syncs[1].what, writableDir()));
    EXPECT_TRUE(syncs[1].renamed);

    // A failed file sync says so, removes the temporary file and leaves the store file as the
    // last complete write made it.
    syncs.clear();
    failAt = 0;
    ud()->setIntegerForKey("level", 3);
    testing::internal::CaptureStderr();
    ud()->flush();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("writing"), std::string::npos);
    // The directory sync is not reached once the file sync has failed.
    EXPECT_EQ(syncs.size(), 1u);
    EXPECT_FALSE(fs::exists(tmp));
    EXPECT_EQ(restart()->getIntegerForKey("level"), 3);  // the set's write-through
}

TEST_F(UserDefaultTest, DamagedOrMissingFileGivesAnEmptyStoreWithOneWarning) {
    struct Case {
        const char* name;
        const char* text;  // null: no file
        const char* warning;
    };
    const Case cases[] = {
        {"missing", nullptr, "no store"},
        {"not xml", "\x01\x02garbage<<", "damaged"},
        {"truncated", "<?xml version=\"1.0\"?><userDefaultRoot><entry key=\"a\" val", "damaged"},
        {"other root", "<other/>", "damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(writableDir() + "UserDefault.xml");
        if (c.text) writeStoreFile(c.text);
        testing::internal::CaptureStderr();
        UserDefault* u = restart();
        std::string err = testing::internal::GetCapturedStderr();
        // The truncated text breaks off inside an entry for a, so this also shows that no part of
        // a damaged entry is kept.
        EXPECT_FALSE(u->hasKey("a"));
        EXPECT_NE(err.find(c.warning), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        u->setIntegerForKey("a", 1);  // the store works and rewrites the file
        EXPECT_EQ(restart()->getIntegerForKey("a"), 1);
    }
}

TEST_F(UserDefaultTest, FileFormatReadsWhatItWritesAndDecodesLeniently) {
    std::map<std::string, std::string> in{{"a b", "c%d"}, {"", ""}, {"\x80", "<&>"}};
    std::string text = UserDefault::serialize(in);
    std::map<std::string, std::string> out;
    ASSERT_TRUE(UserDefault::parse(text.data(), text.size(), out));
    EXPECT_EQ(out, in);
    // A percent sign without two hex digits after it is kept as it stands: %4g stays, while %41 is
    // 0x41, the letter A.
    EXPECT_EQ(UserDefault::decode("100%"), "100%");
    EXPECT_EQ(UserDefault::decode("%4g%41"), "%4gA");
}
