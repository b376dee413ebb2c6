// Every rectangle the game's look tables cut from a named image (texture rectangles, button
// cuts, cap insets) lies inside the generated image. The manifest's own cuts and frame lists are
// checked with their lines; cuts computed at run time meet the sprite's outside-rectangle notice.

#include <gtest/gtest.h>

#include <map>

#include "CodeScan.h"
#include "ResourceTestUtil.h"

using namespace restest;

namespace {

struct ImageSize {
    int width = 0, height = 0;
};

// The size of a generated image, read from the tree; 0 x 0 when missing.
ImageSize GeneratedSize(const std::string& image) {
    // Sizes are kept for the whole run because many cuts share a sheet. A missing file is
    // remembered as 0 x 0 too, so it is not read again.
    static std::map<std::string, ImageSize> sizes;
    auto found = sizes.find(image);
    if (found != sizes.end()) return found->second;
    std::vector<uint8_t> bytes;
    ImageSize size;
    // When the read fails the size stays 0 x 0, so a cut with a positive width or height fails in
    // Inside. Bytes that do not decode already fail the test in decode.
    if (readWholeFile(std::string(ZOLT_RESOURCE_DIR) + "/" + image, bytes)) {
        engine::DecodedImage img = decode(bytes);
        size = {img.width, img.height};
    }
    return sizes[image] = size;
}

// The far edges may touch the image's border: in an image 200 wide, x 100 with width 100 fits and
// x 101 does not.
bool Inside(const codescan::Cut& c, ImageSize size) {
    return c.x >= 0 && c.y >= 0 && c.width >= 0 && c.height >= 0 && c.x + c.width <= size.width &&
           c.y + c.height <= size.height;
}

}  // namespace

TEST(CodeCutsTest, EveryLiteralCutLiesInsideItsGeneratedImage) {
    size_t checked = 0;
    for (const codescan::SourceFile& f : codescan::GameSources(ZOLT_SOURCE_DIR)) {
        for (const codescan::Cut& c : codescan::LiteralCuts(f)) {
            const ImageSize size = GeneratedSize(c.image);
            EXPECT_TRUE(Inside(c, size))
                << c.file << ":" << c.line << ": (" << c.x << ", " << c.y << ", " << c.width << ", "
                << c.height << ") of " << c.image << ", which is " << size.width << "x" << size.height;
            ++checked;
        }
    }
    // Without this the test would pass when the scan finds no sources or no cuts.
    EXPECT_GT(checked, 0u) << "the look tables' cuts were not found";
}

TEST(CodeCutsTest, CutsAreFoundBesideTheImageTheyBelongTo) {
    const std::string code =
        "namespace {\n"
        "const char* const kSheet = \"a/sheet.png\";\n"
        "const Look kButton{{kSheet, {1, 2, 3, 4}, {5, 6, 7, 8}}, {kCentre, {9, 10}}};\n"
        "const Box kBox = {\"a/box.png\", {0, 0, 30, 40}, {-1, 2, 3, 4}};\n"
        "const Hole kHole = {1, 2, 3, 4};\n"
        "const engine::Rect kPressed(7, 0, 7, 9);\n"
        "}\n"
        "void F() {\n"
        "    Sprite::create(\"a/pic.png\", engine::Rect(10, 20, 30, 40));\n"
        "    Sprite::create(\"a/pic.png\", engine::Rect(0, 0, width, 40));\n"
        "    Tint(\"a/pic.png\", Color4B(1, 2, 3, 4));\n"
        "    Hole h = {0, 0, 99, 99};\n"
        "    MakeCutItem(kSheet, kPressed, this);\n"
        "    // {\"a/old.png\", {1, 1, 1, 1}}\n"
        "}\n";
    std::vector<std::string> found;
    // LiteralCuts does not skip comments itself, so the text is stripped first; line breaks
    // survive, which keeps the line numbers true.
    for (const codescan::Cut& c : codescan::LiteralCuts({"look.cpp", codescan::StripComments(code)}))
        found.push_back(c.image + " " + std::to_string(c.x) + "," + std::to_string(c.y) + "," +
                        std::to_string(c.width) + "," + std::to_string(c.height) + " line " +
                        std::to_string(c.line));
    EXPECT_EQ(found,
              (std::vector<std::string>{"a/sheet.png 1,2,3,4 line 3", "a/sheet.png 5,6,7,8 line 3",
                                        "a/box.png 0,0,30,40 line 4", "a/box.png -1,2,3,4 line 4",
                                        "a/pic.png 10,20,30,40 line 9", "a/sheet.png 7,0,7,9 line 13"}));
}
