// Every packaged resource the game's code names by a literal path is made by a manifest line of
// the kind its reader expects (sprites read images, the frame cache frame lists, the player SWF
// movies, the audio engine MP3s, the text readers text files), or is a frame of a frame list the
// code also names. Names built at run time ("loading/tip%02d.png") are left to the tests of their
// own code; files the game writes into its writable directory are not resources.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "CodeScan.h"
#include "ResourceTestUtil.h"

using namespace restest;

namespace {

// What a reader takes a file for.
enum class Read { Image, FrameList, Movie, Sound, Text, Unknown };

const char* ReadName(Read r) {
    switch (r) {
        case Read::Image:
            return "an image";
        case Read::FrameList:
            return "a frame list";
        case Read::Movie:
            return "a SWF movie";
        case Read::Sound:
            return "an MP3 sound";
        case Read::Text:
            return "a text file";
        default:
            return "nothing the game reads";
    }
}

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The reader that takes a name, by the extension the game's code gives it.
Read ReaderOf(const std::string& name) {
    if (EndsWith(name, ".png") || EndsWith(name, ".jpg")) return Read::Image;
    if (EndsWith(name, ".plist")) return Read::FrameList;
    if (EndsWith(name, ".swf")) return Read::Movie;
    if (EndsWith(name, ".mp3")) return Read::Sound;
    if (EndsWith(name, ".txt")) return Read::Text;
    return Read::Unknown;
}

// What each generated file is, from the manifest line that makes it.
struct Generated {
    std::map<std::string, Read> files;
    std::map<std::string, std::set<std::string>> listsOfFrame;  // frame name -> frame lists
};

Generated FromManifest(const std::vector<ManifestEntry>& entries) {
    Generated g;
    for (const ManifestEntry& e : entries) {
        const std::vector<std::string> out = e.outputs();
        switch (e.kind) {
            case Kind::Image:
                g.files[e.path] = Read::Image;
                break;
            case Kind::Digits:
                g.files[out[0]] = Read::Image;
                g.files[out[1]] = Read::FrameList;
                break;
            case Kind::FrameList:
                g.files[out[0]] = Read::FrameList;
                g.files[out[1]] = Read::Image;
                for (const std::string& frame : e.frameNames) g.listsOfFrame[frame].insert(e.path);
                break;
            case Kind::Swf:
                g.files[e.path] = Read::Movie;
                break;
            case Kind::Tone:
                g.files[e.path] = Read::Sound;
                break;
            case Kind::Copy:
                // A kept file is read for what its name says.
                g.files[e.path] =
                    ReaderOf(e.path) == Read::Text && EndsWith(e.source, ".txt") ? Read::Text : Read::Unknown;
                break;
        }
    }
    return g;
}

// Files the game writes into its writable directory.
const std::set<std::string> kWrittenByTheGame = {".log.filelist.dat", "contacts.dat"};

// The problem with one name, or "".
std::string Problem(const std::string& name, const Generated& g, const std::set<std::string>& named) {
    if (kWrittenByTheGame.count(name)) return "";
    const Read wanted = ReaderOf(name);
    auto file = g.files.find(name);
    if (file != g.files.end()) {
        if (file->second == wanted && wanted != Read::Unknown) return "";
        return std::string("read as ") + ReadName(wanted) + " but made as " + ReadName(file->second);
    }
    auto lists = g.listsOfFrame.find(name);
    if (lists != g.listsOfFrame.end() && wanted == Read::Image) {
        for (const std::string& list : lists->second)
            if (named.count(list)) return "";
        return "a frame of " + *lists->second.begin() + ", which the code never loads";
    }
    return "not in the manifest";
}

TEST(CodeResourceNamesTest, EveryLiteralResourcePathIsMadeAsWhatItsReaderExpects) {
    const std::set<std::string> names = codescan::NamedFiles(codescan::GameSources(ZOLT_SOURCE_DIR));
    ASSERT_FALSE(names.empty());
    const Generated g = FromManifest(projectManifest());
    for (const std::string& name : names) {
        EXPECT_EQ(Problem(name, g, names), "") << name;
        // And the generated tree holds what the manifest says.
        if (g.files.count(name)) {
            EXPECT_TRUE(fs::is_regular_file(fs::path(ZOLT_RESOURCE_DIR) / name)) << name;
        }
    }
}

TEST(CodeResourceNamesTest, NamesAreJudgedByTheirReaderAndTheirSheet) {
    // A small manifest and code: each name with what the check says of it.
    Manifest m("/nonexistent");
    m.addText("t.txt",
              "a/pic.png image 4 4\n"
              "a/movie.swf swf 2 4 4\n"
              "a/sound.mp3 tone 1\n"
              "a/white_9.png digits\n"
              "a/sheet.plist plist 4 4 one.png two.png\n"
              "a/other.plist plist 4 4 lost.png\n");
    for (const ManifestError& e : m.errors()) ADD_FAILURE() << e.text();
    const Generated g = FromManifest(m.entries());
    const std::set<std::string> named = {"a/sheet.plist", "a/white_9.plist"};
    const std::pair<const char*, const char*> cases[] = {
        {"a/pic.png", ""},
        {"a/white_9.png", ""},
        {"a/white_9.plist", ""},
        {"a/sheet.plist", ""},
        {"a/sheet.png", ""},  // the sheet is an image too
        {"one.png", ""},
        {"contacts.dat", ""},
        {"a/movie.swf", ""},
        {"a/sound.mp3", ""},
        {"a/pic.jpg", "not in the manifest"},
        {"two.jpg", "not in the manifest"},
        {"lost.png", "a frame of a/other.plist, which the code never loads"},
        {"a/other.png", ""},
        {"a/sheet.swf", "not in the manifest"},
        {"log.dat", "not in the manifest"},
    };
    for (const auto& c : cases) EXPECT_EQ(Problem(c.first, g, named), c.second) << c.first;

    // A path made as another kind than its reader takes.
    Generated mixed = g;
    mixed.files["a/pic.png"] = Read::Movie;
    EXPECT_EQ(Problem("a/pic.png", mixed, named), "read as an image but made as a SWF movie");
}

TEST(CodeResourceNamesTest, CommentsAreNotUses) {
    const std::string text = codescan::StripComments(
        "// \"a/one.png\"\nconst char* k = \"a/two.png\"; /* \"a/three.png\" */ const char* u = \"x//y\";\n"
        "const char* v = \"a/four.png\"; const char c = '\"'; const char* w = \"a/five.png\";\n");
    const std::set<std::string> names = codescan::NamedFiles({{"f.cpp", text}});
    EXPECT_EQ(names, (std::set<std::string>{"a/two.png", "a/four.png", "a/five.png"}));
}

}  // namespace
