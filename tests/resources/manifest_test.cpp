/*
 * Checks how manifest text becomes entries and errors, and how the generator program reacts to bad
 * input. The first two tests pass text to a Manifest through addText and then read its errors and
 * entries; a scratch source tree stands behind them because a copy line is refused when its source
 * file is not there. The third test calls the static parsers for digit font names directly. The
 * last one runs the generator as a separate process and judges it by exit status, printed messages
 * and whether the output directory exists.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "ResourceTestUtil.h"

using namespace restest;

namespace {

// A source tree with one file for the copy lines.
struct SourceTree {
    ScratchDir dir;
    // The directories must exist before the stream opens the file, as an ofstream does not create
    // them. The stream is a temporary, so the file is closed and complete at the end of the
    // statement, before a Manifest looks for it.
    SourceTree() {
        fs::create_directories(dir.file("resources/text"));
        std::ofstream(dir.file("resources/text/a.txt")) << "a\n";
    }
};

}  // namespace

TEST(ManifestTest, BadLinesNameFileLineAndReasonAndMakeNoEntry) {
    SourceTree src;
    // The rectangles and frames fail by one pixel: on a 10 wide image, rect=5,5,6,2 reaches 5 + 6
    // = 11 and frame=2,2,9,2 reaches 2 + 9 = 11. In the "exceed" case seven cells of 600 make a
    // row 4200 wide, more than the 4097 that is already refused as an image size.
    struct Case {
        const char* line;
        const char* reason;  // part of the message
    } cases[] = {
        {"a.png picture 2 2", "unknown kind \"picture\""},
        {"a.png", "no kind"},
        {"a.png image 0 2", "bad size"},
        {"a.png image 2 4097", "bad size"},
        {"a.png image -1 2", "bad size"},
        {"a.png image 2x 2", "bad size"},
        {"a.png image 2", "too few arguments"},
        {"a.gif image 2 2", "ends in .png, .jpg or .jpeg"},
        {"a.png image 2 2 shiny", "unknown image option \"shiny\""},
        {"a.png image 2 2 colour=mauve", "bad colour"},
        {"a.png image 10 10 rect=5,5,6,2:x", "bad rectangle"},
        {"a.png image 10 10 rect=1,1,0,2", "bad rectangle"},
        {"a.png image 10 10 rect=1,1,2", "bad rectangle"},
        {"a.png image 10 10 frame=2,2,9,2", "bad frame"},
        {"a.png image 10 10 frame=2,2,2,2 frame=1,1,1,1", "more than one frame="},
        {"/etc/a.png image 2 2", "must be relative"},
        {"../a.png image 2 2", "must be relative"},
        {"x/../../a.png image 2 2", "must be relative"},
        {"x//a.png image 2 2", "must be relative"},
        {"./a.png image 2 2", "must be relative"},
        {"x\\a.png image 2 2", "must be relative"},
        {"t.txt copy resources/text/missing.txt", "missing source"},
        {"t.txt copy resources/text", "missing source"},  // a directory
        {"t.txt copy ../outside.txt", "must be relative to the source tree"},
        {"t.txt copy /etc/passwd", "must be relative to the source tree"},
        {"t.txt copy", "too few arguments"},
        {"t.txt copy resources/text/a.txt extra", "too many arguments"},
        {"s.mp3 tone 0", "bad length"},
        {"s.mp3 tone -1", "bad length"},
        {"s.mp3 tone 601", "bad length"},
        {"s.mp3 tone 1s", "bad length"},
        {"s.wav tone 1", "ends in .mp3"},
        {"n/white.png digits", "glyph height"},
        {"n/white_2.png digits", "glyph height"},
        {"n/56_white.png digits", "colour word"},
        {"n/alpha_56.png digits", "colour word"},
        {"n/white_56.plist digits", "ends in .png"},
        {"n/white_56.png digits 3", "too many arguments"},
        {"a.swf swf 0 10 10", "bad frame count"},
        {"a.swf swf 12 3000 10", "bad size"},
        {"a.swf swf 12 10", "too few arguments"},
        {"a.png swf 12 10 10", "ends in .swf"},
        {"f/list.plist plist 60 60", "too few arguments"},
        {"f/list.png plist 60 60 a.png", "ends in .plist"},
        {"f/list.plist plist 0 60 a.png", "bad size"},
        {"f/list.plist plist 60 60 a.jpg", "plain name ending in .png"},
        {"f/list.plist plist 60 60 d/a.png", "plain name ending in .png"},
        {"f/list.plist plist 60 60 <a>.png", "plain name ending in .png"},
        {"f/list.plist plist 60 60 a.png a.png", "listed twice"},
        {"f/list.plist plist 600 60 a.png b.png c.png d.png e.png f.png g.png", "exceed"},
        {"good.png image 4 4", "already made by t.txt:1"},
        {"n/white_20.plist copy resources/text/a.txt",
         "already made by t.txt:2"},  // the digit font's frame list
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A new Manifest for each case, because errors and claimed output paths build up in the
        // object and would spoil the next case.
        Manifest m(src.dir.path());
        m.addText("t.txt",
                  std::string("good.png image 4 4\nn/white_20.png digits\n\n# comment\n") + c.line + "\n");
        // Must stop the test when it fails, since the lines below index errors()[0]. A count of
        // exactly one also shows that a bad line is not reported twice.
        ASSERT_EQ(1u, m.errors().size());
        EXPECT_EQ("t.txt", m.errors()[0].file);
        EXPECT_EQ(5, m.errors()[0].line);
        EXPECT_NE(std::string::npos, m.errors()[0].reason.find(c.reason)) << m.errors()[0].text();
        // The two entries are good.png and the digit font from the lines above; the bad line adds
        // none, even when it fails on its last argument.
        EXPECT_EQ(2u, m.entries().size());
    }
}

// Covers one good line of each kind, plus the rule that an output path may be made once across all
// the texts given to the same Manifest.
TEST(ManifestTest, ReadsArgumentsCommentsAndEveryKind) {
    SourceTree src;
    Manifest m(src.dir.path());
    m.addText("one.txt",
              "# heading\n"
              "   \n"
              "a.png image 30 20 colour=#ff000080 plain  # trailing comment\n"
              "b.jpg image 100 50 rect=0,0,50,50:up rect=50,0,50,50 frame=10,5,20,30 colour=gold\n"
              "text/a.txt copy resources/text/a.txt\n"
              "s/beep.mp3 tone 0.25\n"
              "n/yellow_brown_58_2.png digits\n"
              "ani/x.swf swf 13 90 630\n"
              "f/items.plist plist 60 50 a.png b.png c.png d.png e.png f.png g.png h.png i.png\n");
    m.addText("two.txt", "a.png image 2 2\n");
    ASSERT_EQ(1u, m.errors().size());
    EXPECT_EQ("two.txt:1: \"a.png\" is already made by one.txt:3", m.errors()[0].text());
    ASSERT_EQ(7u, m.entries().size());

    const ManifestEntry& a = m.entries()[0];
    EXPECT_EQ(Kind::Image, a.kind);
    EXPECT_EQ(3, a.line);
    EXPECT_EQ(30, a.width);
    EXPECT_EQ(20, a.height);
    EXPECT_TRUE(a.plain);
    ASSERT_TRUE(a.hasColour);  // '#' inside a word is not a comment
    // The eight hex digits are red, green, blue and alpha, so the last pair 80 gives alpha 128.
    EXPECT_TRUE(sameColour({255, 0, 0, 128}, a.colour));

    const ManifestEntry& b = m.entries()[1];
    ASSERT_EQ(2u, b.rects.size());
    EXPECT_EQ("up", b.rects[0].label);
    EXPECT_EQ(50, b.rects[1].rect.x);
    EXPECT_EQ("", b.rects[1].label);
    ASSERT_TRUE(b.hasFrame);
    EXPECT_EQ(30, b.frame.height);

    EXPECT_EQ("resources/text/a.txt", m.entries()[2].source);
    EXPECT_DOUBLE_EQ(0.25, m.entries()[3].seconds);
    const ManifestEntry& digits = m.entries()[4];
    EXPECT_EQ(58, digits.height);
    // The path from the line comes first and the derived file second; callers that want the frame
    // list of a digit font take outputs()[1].
    EXPECT_EQ((std::vector<std::string>{"n/yellow_brown_58_2.png", "n/yellow_brown_58_2.plist"}),
              digits.outputs());
    const ManifestEntry& swf = m.entries()[5];
    EXPECT_EQ(13, swf.frames);
    EXPECT_EQ(90, swf.width);
    EXPECT_EQ(630, swf.height);
    // A frame list: its sheet beside it, cells in rows of eight.
    const ManifestEntry& list = m.entries()[6];
    EXPECT_EQ(Kind::FrameList, list.kind);
    EXPECT_EQ((std::vector<std::string>{"f/items.plist", "f/items.png"}), list.outputs());
    ASSERT_EQ(9u, list.frameNames.size());
    EXPECT_EQ("i.png", list.frameNames[8]);
    // Cells are 60 by 50. Index 7 is the last in its row, at 7 * 60 = 420; index 8 wraps to x 0
    // and y 50.
    EXPECT_EQ(420, list.cell(7).x);
    EXPECT_EQ(0, list.cell(8).x);
    EXPECT_EQ(50, list.cell(8).y);
}

// The name carries everything: the first colour word is the fill, a second one is the outline, and
// the number after them is the height. In yellow_brown_58_2 the height is 58 and the trailing 2
// changes nothing. The word alpha as outline gives alpha 0.
TEST(ManifestTest, DigitFontNamesGiveHeightAndColours) {
    struct Case {
        const char* name;
        int height;
        zolt::assets::Rgba fill;
        bool namedOutline;
        uint8_t outlineAlpha;
    } cases[] = {
        {"yellow_56", 56, {255, 214, 0, 255}, false, 255},
        {"yellow_brown_58_2", 58, {255, 214, 0, 255}, true, 255},
        {"white_35_a", 35, {255, 255, 255, 255}, false, 255},
        {"brown_alpha_40", 40, {109, 76, 65, 255}, true, 0},
        {"white_brown_80", 80, {255, 255, 255, 255}, true, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.height, Manifest::digitHeight(c.name));
        // Both colours start with alpha 0, so the expected outline alpha of 255 for yellow_56
        // shows that digitColours fills in an outline even when the name has none.
        zolt::assets::Rgba fill{}, outline{};
        bool named = false;
        ASSERT_TRUE(Manifest::digitColours(c.name, fill, outline, named));
        EXPECT_TRUE(sameColour(c.fill, fill));
        EXPECT_EQ(c.namedOutline, named);
        EXPECT_EQ(c.outlineAlpha, outline.a);
    }
}

// The good manifest is passed first, so a generator that wrote files while still reading would
// already have made a.png before it met bad.txt.
TEST(ManifestTest, GeneratorStopsOnBadLinesBeforeWritingAnything) {
    ScratchDir dir;
    {
        std::ofstream(dir.file("good.txt")) << "a.png image 4 4\n";
        // Two bad lines, 3 and 4, to show that reading goes on after the first error and both get
        // reported.
        std::ofstream(dir.file("bad.txt")) << "b.png image 4 4\n# note\nc.png imag 4 4\nd.png image 4 0\n";
    }
    const std::string out = dir.file("out");
    // popen hands over standard output alone; 2>&1 joins the error stream to it so that messages
    // are seen wherever they are printed.
    const std::string cmd = std::string(ZOLT_RESOURCES_EXE) + " --source-root " + dir.path() + " --out " +
                            out + " --font " + ZOLT_RESOURCE_FONT + " " + dir.file("good.txt") + " " +
                            dir.file("bad.txt") + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(nullptr, p);
    std::string output;
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) output += buf;
    // The pipe is read to its end before this call, so the generator cannot block on a full pipe
    // while pclose waits for it. The result is a wait status, not a plain exit code, hence the
    // test for non-zero.
    const int status = pclose(p);
    EXPECT_NE(0, status);
    // Manifests inside the source root are named from it.
    EXPECT_NE(std::string::npos, output.find("bad.txt:3: unknown kind \"imag\"")) << output;
    EXPECT_NE(std::string::npos, output.find("bad.txt:4: bad size")) << output;
    EXPECT_EQ(std::string::npos, output.find(dir.path() + "/bad.txt")) << output;
    EXPECT_FALSE(fs::exists(out));
}
