// The packaged text tables as the game's own readers take them from the generated tree: counts,
// the numbers that hold real wording, the item lines in their order and the share texts.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "lobby/ItemText.h"
#include "lobby/RankUpShare.h"
#include "shell/GameItemRes.h"
#include "shell/TextManager.h"
#include "support/game/GameHarness.h"

namespace zolt::test {
namespace {

// The numbers of the main table that no screen shows; they keep a line so numbers stay positions.
const std::set<int> kUnshownTexts = {27, 28, 36, 37, 39, 54, 57, 71, 89, 91};
// Texts the friend finder and the share screens follow directly with a download link.
const int kTextsBeforeALink[] = {23, 24, 25, 26, 101};

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::string treeFile(const std::string& path) {
    std::ifstream in(GameHarness::generatedResourceDir() + "/" + path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The lines of a file of the tree that hold text.
std::vector<std::string> textLines(const std::string& path) {
    std::istringstream in(treeFile(path));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

class PackagedTextsTest : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        if (!useGeneratedResources()) GTEST_SKIP() << "the generated resource tree was not built";
    }
};

TEST_F(PackagedTextsTest, MainAndRegionTablesHoldTheirCountAndWordingWhereShown) {
    EXPECT_EQ(textLines("text/text.txt").size(), static_cast<size_t>(TextManager::kDefaultTextCount));
    EXPECT_EQ(textLines("text/region.txt").size(), static_cast<size_t>(TextManager::kRegionTextCount));
    TextManager* texts = TextManager::instance();
    texts->Init();
    // A lost or doubled line shifts every later number: the placeholders sit exactly where no
    // screen looks.
    for (int n = 0; n < TextManager::kDefaultTextCount; ++n) {
        const std::string text = texts->GetText(n);
        EXPECT_FALSE(text.empty()) << n;
        EXPECT_EQ(text.rfind("Unused text", 0) == 0, kUnshownTexts.count(n) == 1) << n << ": " << text;
    }
    for (int n : kTextsBeforeALink) EXPECT_EQ(std::string(texts->GetText(n)).back(), ' ') << n;
    std::set<std::string> regions;
    for (int i = 0; i < TextManager::kRegionTextCount; ++i) {
        const std::string region = texts->GetText(TEXT_FILE_REGION, i);
        EXPECT_FALSE(region.empty()) << i;
        // Region names are shown as they stand: a grave accent would not become a line break.
        EXPECT_EQ(region.find_first_of("`\r\n"), std::string::npos) << i;
        regions.insert(region);
    }
    EXPECT_EQ(regions.size(), static_cast<size_t>(TextManager::kRegionTextCount)) << "a region listed twice";
}

TEST_F(PackagedTextsTest, ItemLinesNameAndDescribeEachItemInTheirOrder) {
    EXPECT_EQ(textLines("text/item.txt").size(), 16u);
    const ItemTexts texts = ReadItemTexts();
    for (int item = bi::kGameItemFocus; item <= bi::kGameItemPanda; ++item) {
        SCOPED_TRACE(item);
        const std::string& name = texts.name(item);
        const std::string& description = texts.description(item);
        // The name says what the item's shop icon shows ("shop/item_hint.png" is "Hint").
        std::string icon = GetGameItemResName(static_cast<bi::GameItemType>(item));
        icon = icon.substr(icon.rfind('_') + 1);
        icon = icon.substr(0, icon.find('.'));
        EXPECT_NE(lower(name).find(icon), std::string::npos) << name;
        // A name is a word or two; a description a sentence.
        EXPECT_LE(name.size(), 12u) << name;
        EXPECT_GT(description.size(), name.size()) << description;
        EXPECT_EQ(description.back(), '.') << description;
    }
}

TEST_F(PackagedTextsTest, RankUpShareTextsAreFourDistinctLines) {
    EXPECT_GE(textLines("text/rank_up_share_text.txt").size(),
              static_cast<size_t>(RankUpShare::kShareTextCount));
    const auto texts = RankUpShare::ParseShareTexts(treeFile("text/rank_up_share_text.txt"));
    const std::set<std::string> distinct(texts.begin(), texts.end());
    EXPECT_EQ(distinct.size(), texts.size());
    EXPECT_EQ(distinct.count(""), 0u);
}

}  // namespace
}  // namespace zolt::test
