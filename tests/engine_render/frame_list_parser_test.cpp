/*
 * Checks the parser that turns a property list of image frames into a FrameList. One helper wraps
 * frame XML in a complete document with a chosen format number, and the other hands text to the
 * parser as pointer and length. Valid input is compared field by field and for order, while
 * malformed input must give an error message and no frames.
 */
#include <gtest/gtest.h>

#include "engine/render/FrameListParser.h"

using namespace engine;

namespace {

// The frames text is pasted in unescaped, so it has to be key and dict pairs already in XML. The
// metadata comes after the frames, so the parser cannot count on meeting the format number first.
std::string plist(const std::string& frames, int format) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>frames</key><dict>" +
           frames + "</dict><key>metadata</key><dict><key>format</key><integer>" + std::to_string(format) +
           "</integer></dict></dict></plist>";
}

bool parse(const std::string& text, FrameList& out, std::string& err) {
    return parseFrameList(text.data(), text.size(), out, err);
}

}  // namespace

TEST(FrameListParser, ReadsEveryFormat) {
    // Format 0 spells each number under its own key, while 1 and 2 pack them into brace strings:
    // {{3,5},{20,30}} means x 3, y 5, width 20, height 30. Spaces inside the braces are allowed.
    // The d.png entry shows the defaults: zero offset, and an original size copied from the 4x4
    // frame.
    struct Case {
        int format;
        std::string frame;
        FrameListEntry expected;
    } cases[] = {
        {0,
         "<key>a.png</key><dict><key>x</key><integer>2</integer><key>y</key><integer>4</integer>"
         "<key>width</key><integer>10</integer><key>height</key><integer>12</integer>"
         "<key>offsetX</key><real>1.5</real><key>offsetY</key><real>-2</real>"
         "<key>originalWidth</key><integer>14</integer><key>originalHeight</key><integer>16</integer></dict>",
         {"a.png", 2, 4, 10, 12, false, 1.5f, -2, 14, 16}},
        {1,
         "<key>b.png</key><dict><key>frame</key><string>{{3,5},{20,30}}</string>"
         "<key>offset</key><string>{0,1}</string><key>sourceSize</key><string>{22,32}</string></dict>",
         {"b.png", 3, 5, 20, 30, false, 0, 1, 22, 32}},
        {2,
         "<key>c.png</key><dict><key>frame</key><string>{{0, 0}, {8, 6}}</string>"
         "<key>offset</key><string>{-1,0}</string><key>rotated</key><true/>"
         "<key>sourceSize</key><string>{10,6}</string><key>sourceColorRect</key><string>{{0,0},{8,6}}</"
         "string>"
         "</dict>",
         {"c.png", 0, 0, 8, 6, true, -1, 0, 10, 6}},
        {2,  // no offset or source size: untrimmed
         "<key>d.png</key><dict><key>frame</key><string>{{1,1},{4,4}}</string><key>rotated</key><false/></"
         "dict>",
         {"d.png", 1, 1, 4, 4, false, 0, 0, 4, 4}},
    };
    for (const Case& c : cases) {
        FrameList fl;
        std::string err;
        ASSERT_TRUE(parse(plist(c.frame, c.format), fl, err)) << c.format << ": " << err;
        EXPECT_EQ(fl.format, c.format);
        // An assertion that stops the test, because the next line indexes the first frame.
        ASSERT_EQ(fl.frames.size(), 1u);
        const FrameListEntry& f = fl.frames[0];
        const FrameListEntry& e = c.expected;
        EXPECT_EQ(f.name, e.name);
        EXPECT_EQ(f.x, e.x);
        EXPECT_EQ(f.y, e.y);
        EXPECT_EQ(f.width, e.width);
        EXPECT_EQ(f.height, e.height);
        EXPECT_EQ(f.rotated, e.rotated);
        // Exact comparison is fine, as 1.5 and the whole numbers used here have exact float
        // values.
        EXPECT_EQ(f.offsetX, e.offsetX);
        EXPECT_EQ(f.offsetY, e.offsetY);
        EXPECT_EQ(f.originalWidth, e.originalWidth);
        EXPECT_EQ(f.originalHeight, e.originalHeight);
    }
}

TEST(FrameListParser, KeepsFileOrderOfFrames) {
    std::string frames;
    // The names are deliberately unsorted: a container ordered by key would return a, m, z and
    // fail both name checks below.
    for (const char* n : {"z", "a", "m"})
        frames +=
            std::string("<key>") + n + "</key><dict><key>frame</key><string>{{0,0},{1,1}}</string></dict>";
    FrameList fl;
    std::string err;
    ASSERT_TRUE(parse(plist(frames, 2), fl, err)) << err;
    ASSERT_EQ(fl.frames.size(), 3u);
    EXPECT_EQ(fl.frames[0].name, "z");
    EXPECT_EQ(fl.frames[2].name, "m");
}

TEST(FrameListParser, MalformedListsAreRefused) {
    // A valid entry, so that in the cases using it the fault lies in the format number or the cut
    // and not in the frame.
    const std::string good = "<key>a</key><dict><key>frame</key><string>{{0,0},{1,1}}</string></dict>";
    // The truncated text keeps 60 characters, which end right after the plist start tag and leave
    // that element open. The "inf" case needs its own check because the standard C number parsers
    // accept that word. Width is mandatory in format 0, whereas a missing offset or source size is
    // merely defaulted in format 2.
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"not XML", "{{0,0},{1,1}}"},
        {"truncated XML", plist(good, 2).substr(0, 60)},
        {"no plist dict", "<plist><array/></plist>"},
        {"no frames", "<plist><dict><key>metadata</key><dict/></dict></plist>"},
        {"format 3", plist(good, 3)},
        {"format text",
         "<plist><dict><key>frames</key><dict/><key>metadata</key><dict><key>format</key>"
         "<integer>two</integer></dict></dict></plist>"},
        {"frame string short",
         plist("<key>a</key><dict><key>frame</key><string>{{0,0},{1}}</string></dict>", 2)},
        {"frame string long",
         plist("<key>a</key><dict><key>frame</key><string>{{0,0},{1,1,1}}</string></dict>", 2)},
        {"frame not a number",
         plist("<key>a</key><dict><key>frame</key><string>{{0,x},{1,1}}</string></dict>", 2)},
        {"frame missing", plist("<key>a</key><dict><key>offset</key><string>{0,0}</string></dict>", 2)},
        {"negative size",
         plist("<key>a</key><dict><key>frame</key><string>{{0,0},{-1,1}}</string></dict>", 1)},
        {"infinite", plist("<key>a</key><dict><key>frame</key><string>{{0,0},{inf,1}}</string></dict>", 1)},
        {"entry not a dict", plist("<key>a</key><string>x</string>", 2)},
        {"rotated not a bool",
         plist("<key>a</key><dict><key>frame</key><string>{{0,0},{1,1}}</string><key>rotated</key>"
               "<string>yes</string></dict>",
               2)},
        {"format 0 missing width",
         plist("<key>a</key><dict><key>x</key><integer>0</integer><key>y</key><integer>0</integer>"
               "<key>height</key><integer>1</integer></dict>",
               0)},
    };
    for (const Case& c : cases) {
        // A fresh list and message for each case, so nothing left by an earlier one can satisfy
        // the checks.
        FrameList fl;
        std::string err;
        EXPECT_FALSE(parse(c.text, fl, err)) << c.what;
        EXPECT_FALSE(err.empty()) << c.what;
        // A refused list must not leave entries that were read before the error was found.
        EXPECT_TRUE(fl.frames.empty()) << c.what;
    }
}
