/*
 * Compares the resource tree on disk with the project's manifests in both directions. The first
 * test opens the files behind each entry and measures the decoded content against the numbers in
 * its manifest line, with one branch for each kind. The second compares the set of paths on disk
 * with the set of outputs the entries declare, so it catches stale files that the first cannot
 * see. Both start from projectManifest and read below the same root directory.
 */
#include <gtest/gtest.h>

#include <set>

#include "ResourceTestUtil.h"

using namespace restest;

namespace {

const std::string kTree = ZOLT_RESOURCE_DIR;

// A file that cannot be read records a failure and the caller carries on with what is in the
// vector. EXPECT is needed here because ASSERT does not compile in a function that returns a
// value.
std::vector<uint8_t> readTreeFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(readWholeFile(kTree + "/" + path, bytes)) << "missing from the tree: " << path;
    return bytes;
}

}  // namespace

TEST(ResourceTreeTest, EveryManifestLineIsInTheTreeAndLoads) {
    const std::vector<ManifestEntry> entries = projectManifest();
    // Without this an empty manifest would skip the loop and the test would pass having checked
    // nothing.
    ASSERT_FALSE(entries.empty());
    for (const ManifestEntry& e : entries) {
        SCOPED_TRACE(e.file + ":" + std::to_string(e.line) + " " + e.path);
        const std::vector<uint8_t> bytes = readTreeFile(e.path);
        // Skips the decoders, which need content, and still lets the remaining entries be checked.
        if (bytes.empty()) continue;
        switch (e.kind) {
            case Kind::Image: {
                engine::DecodedImage img = decode(bytes);
                EXPECT_EQ(e.width, img.width);
                EXPECT_EQ(e.height, img.height);
                break;
            }
            case Kind::Copy: {
                std::vector<uint8_t> source;
                ASSERT_TRUE(readWholeFile(std::string(ZOLT_SOURCE_DIR) + "/" + e.source, source));
                EXPECT_EQ(source, bytes);
                break;
            }
            case Kind::Tone: {
                std::vector<int16_t> pcm;
                std::string error;
                ASSERT_TRUE(engine::decodeMp3(bytes, pcm, error)) << error;
                // Two samples belong to each moment, so half the count divided by the rate gives
                // seconds. MP3 holds sound in whole frames, so the length is not exact: a tone of
                // 0.25 may measure from 0.15 to 0.35.
                EXPECT_NEAR(e.seconds, pcm.size() / 2.0 / engine::kAudioRate, 0.1);
                break;
            }
            case Kind::Digits: {
                engine::DecodedImage sheet = decode(bytes);
                EXPECT_EQ(e.height, sheet.height);
                engine::FrameList list = frameList(readTreeFile(e.outputs()[1]));
                const std::string font = fs::path(e.path).stem().string();
                ASSERT_EQ(11u, list.frames.size());
                float right = 0;
                // The names must run from _0 to _10 in order. The loop also finds the rightmost
                // glyph edge, which has to meet the sheet's width exactly, so the sheet has no
                // spare columns.
                for (int g = 0; g < 11; ++g) {
                    EXPECT_EQ(font + "_" + std::to_string(g) + ".png", list.frames[g].name);
                    right = std::max(right, list.frames[g].x + list.frames[g].width);
                }
                EXPECT_EQ(static_cast<float>(sheet.width), right);
                break;
            }
            case Kind::FrameList: {
                // Every named frame at its cell of the sheet beside the list.
                engine::DecodedImage sheet = decode(readTreeFile(e.outputs()[1]));
                engine::FrameList list = frameList(bytes);
                ASSERT_EQ(e.frameNames.size(), list.frames.size());
                for (size_t i = 0; i < list.frames.size(); ++i) {
                    const PixelRect cell = e.cell(i);
                    EXPECT_EQ(e.frameNames[i], list.frames[i].name);
                    EXPECT_EQ(static_cast<float>(cell.x), list.frames[i].x);
                    EXPECT_EQ(static_cast<float>(cell.y), list.frames[i].y);
                    // A cell has to lie inside the sheet but need not touch its edge: with cells
                    // 60 wide the first ends at 60 while a full row ends at 480.
                    EXPECT_LE(cell.x + cell.width, sheet.width);
                    EXPECT_LE(cell.y + cell.height, sheet.height);
                }
                break;
            }
            case Kind::Swf: {
                std::unique_ptr<SwfData> data = parseSwf(bytes);
                ASSERT_TRUE(data);
                EXPECT_EQ(e.width, data->header.width);
                EXPECT_EQ(e.height, data->header.height);
                EXPECT_EQ(e.frames, data->header.frame_count);
                // Played once, it ends on step frames + 2.
                int ends = 0;
                // For a clip of 13 frames the end must come on step 15, and exactly once.
                EXPECT_EQ(e.frames + 2, stepsToEnd(data.get(), e.frames + 10, &ends));
                EXPECT_EQ(1, ends);
                break;
            }
        }
    }
}

// An output that is absent and a file that no manifest line makes both fail here. Directories are
// ignored, and paths are taken relative to the tree's root because the manifests write them that
// way.
TEST(ResourceTreeTest, TheTreeHoldsOnlyWhatTheManifestsMake) {
    std::set<std::string> expected;
    for (const ManifestEntry& e : projectManifest())
        for (const std::string& out : e.outputs()) expected.insert(out);
    std::set<std::string> found;
    for (const auto& f : fs::recursive_directory_iterator(kTree))
        if (f.is_regular_file()) found.insert(fs::relative(f.path(), kTree).string());
    EXPECT_EQ(expected, found);
}
