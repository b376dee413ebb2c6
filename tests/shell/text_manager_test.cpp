/*
 * Writes text tables as resources, loads them through the text manager and looks texts up by
 * number. The main table takes 104 texts and the region table 35; a number out of range, a short
 * file or a missing one gives an empty string, not null. A file has to be written before Init() or
 * ReadFile(), and lookups follow the load. The last tests turn from made-up tables to the
 * repository's own files and the generated tree.
 */
#include <fstream>
#include <sstream>
#include <string>

#include "engine/base/FileUtils.h"
#include "shell/TextManager.h"
#include "support/game/GameHarness.h"

namespace zolt::test {
namespace {

// The end is excluded: numbered("t", 2, 104) gives t2 to t103, which are 102 lines and fill the
// main table together with two texts before them.
std::string numbered(const char* prefix, int from, int to) {
    std::string out;
    for (int i = from; i < to; ++i) out += prefix + std::to_string(i) + "\n";
    return out;
}

std::string slurp(const std::string& path) {
    // Binary mode keeps a CR where the platform would translate line ends, so the later search for
    // one can find it. A file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class TextManagerTest : public GameHarness {
protected:
    TextManager* texts() { return TextManager::instance(); }
};

TEST_F(TextManagerTest, LoadsNumberedTextsByTheFileRules) {
    // Leading and doubled LFs take no number; CR stays; the grave accent is a line break only in
    // the main table; texts past the count are ignored.
    writeResource("text/text.txt", "\n\nzero\r\n\n\na`b\n" + numbered("t", 2, 104) + "extra\n");
    writeResource("text/region.txt", "r0\n\nr`1\n" + numbered("r", 2, 35) + "r35\n");
    EXPECT_TRUE(texts()->Init());
    EXPECT_STREQ(texts()->GetText(0), "zero\r");
    EXPECT_STREQ(texts()->GetText(1), "a\nb");
    EXPECT_STREQ(texts()->GetText(2), "t2");
    EXPECT_STREQ(texts()->GetText(103), "t103");
    // "extra" stands where number 104 would be, one past the last valid number 103.
    EXPECT_STREQ(texts()->GetText(104), "");
    EXPECT_STREQ(texts()->GetText(-1), "");
    EXPECT_STREQ(texts()->GetText(TEXT_FILE_REGION, 0), "r0");
    EXPECT_STREQ(texts()->GetText(TEXT_FILE_REGION, 1), "r`1");
    EXPECT_STREQ(texts()->GetText(TEXT_FILE_REGION, 34), "r34");
    EXPECT_STREQ(texts()->GetText(TEXT_FILE_REGION, 35), "");
    EXPECT_STREQ(texts()->GetText(TEXT_FILE_DEFAULT, 0), "") << "the main table is not a secondary table";
    EXPECT_STREQ(texts()->GetText(static_cast<TextFiles>(7), 0), "");
}

TEST_F(TextManagerTest, PrideTextsAreFortyTwoToFortySix) {
    writeResource("text/text.txt", numbered("t", 0, 104));
    texts()->ReadFile();
    for (int type = 0; type <= 4; ++type)
        EXPECT_EQ(texts()->GetPrideText(type), "t" + std::to_string(42 + type));
    // Text t47 is loaded, so the empty answer comes from the limit on the type and not from a
    // missing text.
    EXPECT_STREQ(texts()->GetPrideText(5), "");
    EXPECT_STREQ(texts()->GetPrideText(-1), "");
}

TEST_F(TextManagerTest, MissingOrShortFilesGiveEmptyTexts) {
    // A full load comes first so that leftovers would show: if the second load did not clear the
    // table, text 1 would still be "t1".
    writeResource("text/text.txt", numbered("t", 0, 104));
    texts()->ReadFile();
    writeResource("text/text.txt", "only\n");
    testing::internal::CaptureStderr();
    texts()->Init();  // the region file is missing
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_STREQ(texts()->GetText(0), "only");
    EXPECT_STREQ(texts()->GetText(1), "") << "texts of the earlier load are dropped";
    EXPECT_STREQ(texts()->GetText(TEXT_FILE_REGION, 0), "");
    EXPECT_NE(log.find("text/region.txt"), std::string::npos) << log;
    EXPECT_NE(log.find("holds 1 texts of 104"), std::string::npos) << log;
}

TEST_F(TextManagerTest, FileNamesAndCounts) {
    EXPECT_STREQ(TextManager::GetTextResName(TEXT_FILE_DEFAULT), "text/text.txt");
    EXPECT_STREQ(TextManager::GetTextResName(TEXT_FILE_REGION), "text/region.txt");
    // This is 0 and not 104, in line with the lookup by file, which gives no texts for the main
    // table.
    EXPECT_EQ(TextManager::GetTextTotalNum(TEXT_FILE_DEFAULT), 0);
    EXPECT_EQ(TextManager::GetTextTotalNum(TEXT_FILE_REGION), 35);
}

TEST_F(TextManagerTest, PackagedFilesHoldEveryText) {
    // The repository's own files, as the resource generator copies them.
    const std::string dir = std::string(ZOLT_SOURCE_DIR) + "/resources/text/";
    for (const char* name : {"text.txt", "region.txt"})
        writeResource(std::string("text/") + name, slurp(dir + name));
    testing::internal::CaptureStderr();
    texts()->Init();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    for (int i = 0; i < 104; ++i) EXPECT_STRNE(texts()->GetText(i), "") << i;
    for (int i = 0; i < 35; ++i) EXPECT_STRNE(texts()->GetText(TEXT_FILE_REGION, i), "") << i;
    // Exactly the texts taken: nothing after them would ever be shown.
    for (const char* name : {"text.txt", "region.txt"}) {
        std::string content = slurp(dir + name);
        size_t lines = 0;
        std::istringstream in(content);
        // Empty lines take no number when loading, so they are not counted here either; the
        // comparison adds 0 or 1.
        for (std::string line; std::getline(in, line);) lines += !line.empty();
        EXPECT_EQ(lines, std::string(name) == "text.txt" ? 104u : 35u) << name;
        EXPECT_EQ(content.find('\r'), std::string::npos) << name;
    }
}

TEST_F(TextManagerTest, GeneratedTreeCarriesTheTextFiles) {
    if (!useGeneratedResources()) GTEST_SKIP() << "the resource tree was not generated in this build";
    texts()->Init();
    // 103 and 34 are the last numbers of their tables. Numbers are given in file order, so a text
    // there means that the whole table was filled.
    EXPECT_STRNE(texts()->GetText(103), "");
    EXPECT_STRNE(texts()->GetText(TEXT_FILE_REGION, 34), "");
}

}  // namespace
}  // namespace zolt::test
