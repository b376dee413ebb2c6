// Every packaged resource the game's code names by a literal path exists in the generated tree,
// as a file or as a frame of a generated frame list. Names built at run time
// ("loading/tip%02d.png") are left to the tests of their own code.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::set<std::string> NamesInCode() {
    static const std::regex kLiteral(R"re("([A-Za-z0-9_./-]+\.(png|jpg|mp3|swf|plist|txt))")re");
    std::set<std::string> names;
    for (const char* dir : {"Classes", "DovraLib/src"}) {
        const fs::path root = fs::path(ZOLT_SOURCE_DIR) / dir;
        if (!fs::exists(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string source = text.str();
            for (std::sregex_iterator it(source.begin(), source.end(), kLiteral), end; it != end; ++it)
                names.insert((*it)[1].str());
        }
    }
    return names;
}

// The frame names of every generated frame list.
std::set<std::string> GeneratedFrames() {
    static const std::regex kKey(R"re(<key>([^<]+\.png)</key>)re");
    std::set<std::string> frames;
    for (const auto& entry : fs::recursive_directory_iterator(ZOLT_RESOURCE_DIR)) {
        if (entry.path().extension() != ".plist") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string list = text.str();
        for (std::sregex_iterator it(list.begin(), list.end(), kKey), end; it != end; ++it)
            frames.insert((*it)[1].str());
    }
    return frames;
}

TEST(CodeResourceNamesTest, EveryLiteralResourcePathIsGenerated) {
    const std::set<std::string> names = NamesInCode();
    ASSERT_FALSE(names.empty());
    const std::set<std::string> frames = GeneratedFrames();
    // Files the game writes into its own writable directory, not packaged resources.
    const std::set<std::string> written = {".log.filelist.dat", "contacts.dat"};
    for (const std::string& name : names) {
        if (written.count(name)) continue;
        EXPECT_TRUE(fs::is_regular_file(fs::path(ZOLT_RESOURCE_DIR) / name) || frames.count(name)) << name;
    }
}

}  // namespace
