#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>

#include "ImageMaker.h"
#include "ResourceTestUtil.h"
#include "SwfMaker.h"
#include "ToneMaker.h"
#include "support/swf/RecordingSwfPlayer.h"

using namespace restest;
using zolt::assets::Rgba;

namespace {

// Pixels of the image that differ from c.
int pixelsOtherThan(const engine::DecodedImage& img, Rgba c, int tolerance) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (!sameColour(pixelAt(img, x, y), c, tolerance)) ++n;
    return n;
}

// Samples whose sign differs from the one before, over the left channel.
int signChanges(const std::vector<int16_t>& stereo, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 2; i < to; i += 2)
        if ((stereo[i] >= 0) != (stereo[i - 2] >= 0)) ++n;
    return n;
}

}  // namespace

TEST(ResourceKindsTest, ImagesAreTheirSizeAndColourWithTheNameDrawn) {
    // Opaque PNG without alpha, a see-through one with it, JPEG by extension.
    engine::DecodedImage png = decode(render("dir/name.png image 120 40 colour=204060")[0]);
    EXPECT_EQ(120, png.width);
    EXPECT_EQ(40, png.height);
    EXPECT_FALSE(png.hasAlpha);
    EXPECT_TRUE(sameColour({0x20, 0x40, 0x60, 255}, pixelAt(png, 0, 0)));
    // The name is drawn in white on the dark colour.
    EXPECT_GT(pixelsOtherThan(png, {0x20, 0x40, 0x60, 255}, 8), 100);

    engine::DecodedImage blank = decode(render("blank.png image 64 96 colour=white plain")[0]);
    EXPECT_EQ(0, pixelsOtherThan(blank, {255, 255, 255, 255}, 0));

    engine::DecodedImage clear = decode(render("c.png image 8 8 colour=ff000080 plain")[0]);
    EXPECT_TRUE(clear.hasAlpha);
    EXPECT_EQ(128, pixelAt(clear, 3, 3).a);

    const std::vector<uint8_t> jpegBytes = render("back.jpg image 64 96 colour=white")[0];
    EXPECT_EQ(engine::ImageFormat::Jpeg, engine::detectImageFormat(jpegBytes.data(), jpegBytes.size()));
    engine::DecodedImage jpeg = decode(jpegBytes);
    EXPECT_EQ(64, jpeg.width);
    EXPECT_EQ(96, jpeg.height);

    // Without a colour each name picks its own, the same on every run.
    engine::DecodedImage a1 = decode(render("a.png image 4 4 plain")[0]);
    engine::DecodedImage a2 = decode(render("a.png image 4 4 plain")[0]);
    engine::DecodedImage b = decode(render("b.png image 4 4 plain")[0]);
    EXPECT_TRUE(sameColour(pixelAt(a1, 0, 0), pixelAt(a2, 0, 0)));
    EXPECT_FALSE(sameColour(pixelAt(a1, 0, 0), pixelAt(b, 0, 0)));
}

TEST(ResourceKindsTest, CutRectanglesAreFramedAndLabelledAndCapInsetsBordered) {
    const Rgba base{200, 220, 240, 255};
    engine::DecodedImage sheet =
        decode(render("s.png image 200 100 colour=c8dcf0 rect=0,0,100,100:yes rect=100,0,100,100:no")[0]);
    // Each cut has a dark frame; the second cut is a darker shade, so the pair tell apart.
    EXPECT_TRUE(sameColour({0, 0, 0, 255}, pixelAt(sheet, 0, 50)));
    EXPECT_TRUE(sameColour({0, 0, 0, 255}, pixelAt(sheet, 99, 50)));
    EXPECT_TRUE(sameColour(base, pixelAt(sheet, 5, 5)));
    EXPECT_FALSE(sameColour(base, pixelAt(sheet, 105, 5), 10));
    // Each label lies inside its own cut.
    auto inkIn = [&](int x0, int x1) {
        int n = 0;
        for (int y = 10; y < 90; ++y)
            for (int x = x0; x < x1; ++x)
                if (pixelAt(sheet, x, y).r < 100 && pixelAt(sheet, x, y).b < 100) ++n;
        return n;
    };
    EXPECT_GT(inkIn(10, 90), 100);
    EXPECT_GT(inkIn(110, 190), 100);

    engine::DecodedImage box = decode(render("box.png image 50 50 frame=20,20,10,10 colour=white")[0]);
    // The border region around the insets is darker than the centre; the centre keeps the colour.
    EXPECT_TRUE(sameColour({255, 255, 255, 255}, pixelAt(box, 25, 25)));
    for (auto [x, y] : {std::pair{10, 10}, {25, 5}, {45, 25}, {25, 45}})
        EXPECT_LT(pixelAt(box, x, y).r, 200) << x << "," << y;
}

TEST(ResourceKindsTest, DigitFontIsOneRowOfElevenFramesInTheFontsColours) {
    const std::vector<std::vector<uint8_t>> files = render("number_layer/yellow_brown_58_2.png digits");
    ASSERT_EQ(2u, files.size());
    engine::DecodedImage sheet = decode(files[0]);
    engine::FrameList list = frameList(files[1]);
    EXPECT_EQ(58, sheet.height);
    ASSERT_EQ(11u, list.frames.size());
    float x = 0;
    std::set<std::vector<uint8_t>> glyphs;
    for (int g = 0; g < 11; ++g) {
        const engine::FrameListEntry& f = list.frames[g];
        SCOPED_TRACE(f.name);
        EXPECT_EQ("yellow_brown_58_2_" + std::to_string(g) + ".png", f.name);
        EXPECT_FALSE(f.rotated);
        EXPECT_EQ(x, f.x);
        EXPECT_EQ(0, f.y);
        EXPECT_EQ(58, f.height);
        EXPECT_EQ(f.width, f.originalWidth);
        x += f.width;
        // Each frame holds its own glyph: fill pixels, and a picture unlike the others.
        std::vector<uint8_t> cut;
        int fill = 0, inkBelowMiddle = 0, ink = 0;
        for (int py = 0; py < 58; ++py) {
            for (int px = static_cast<int>(f.x); px < static_cast<int>(f.x + f.width); ++px) {
                Rgba p = pixelAt(sheet, px, py);
                cut.push_back(p.a);
                if (p.a > 200) {
                    ++ink;
                    if (py > 29) ++inkBelowMiddle;
                }
                if (p.a == 255 && p.r > 240 && p.g > 200 && p.b < 40) ++fill;  // yellow
            }
        }
        EXPECT_GT(fill, 20);
        EXPECT_TRUE(glyphs.insert(cut).second);
        if (g == 10) {
            EXPECT_LT(f.width, list.frames[0].width);  // the comma is narrow
            EXPECT_EQ(ink, inkBelowMiddle);            // and sits low
        }
    }
    EXPECT_EQ(static_cast<float>(sheet.width), x);
    // A brown outline: the edge pixels around the yellow.
    EXPECT_GT(pixelsOtherThan(sheet, {0, 0, 0, 0}, 0), 0);
}

TEST(ResourceKindsTest, TonesLastTheirLengthAtThePitchOfTheName) {
    for (const char* name :
         {"sound_zolt/combo1.mp3", "sound_zolt/combo2.mp3", "sound_zolt/effect_laser.mp3"}) {
        SCOPED_TRACE(name);
        std::vector<int16_t> pcm;
        std::string error;
        ASSERT_TRUE(engine::decodeMp3(render(std::string(name) + " tone 0.5")[0], pcm, error)) << error;
        const double seconds = pcm.size() / 2.0 / engine::kAudioRate;
        EXPECT_NEAR(0.5, seconds, 0.1);
        // Sign changes in the middle 0.3 s: two per period.
        const size_t from = static_cast<size_t>(0.1 * engine::kAudioRate) * 2;
        const size_t to = static_cast<size_t>(0.4 * engine::kAudioRate) * 2;
        const double measured = signChanges(pcm, from, to) / 2.0 / 0.3;
        EXPECT_NEAR(toneFrequency(name), measured, toneFrequency(name) * 0.03);
    }
    EXPECT_GT(toneFrequency("combo2.mp3"), toneFrequency("combo1.mp3"));
}

TEST(ResourceKindsTest, SwfIsACompressedMovieOfItsSizeWithAGrowingBar) {
    const int frames = 5;
    std::unique_ptr<SwfData> data = parseSwf(render("ani/x.swf swf 5 90 60")[0]);
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->header.compressed);
    EXPECT_EQ(90, data->header.width);
    EXPECT_EQ(60, data->header.height);
    EXPECT_EQ(frames, data->header.frame_count);

    swftest::RecordingProcessor player(data.get(), false);
    ASSERT_TRUE(player.Init());
    // The picture and the bar: the player draws a shape only as its bitmap fill.
    ASSERT_EQ(2u, player.requests.size());
    for (const auto& request : player.requests) EXPECT_EQ(SwfImage::kLossless, request.type);
    EXPECT_EQ(90u, player.requests[0].width);
    EXPECT_EQ(60u, player.requests[0].height);
    EXPECT_EQ(90u, player.requests[1].width);
    EXPECT_EQ(4u, player.requests[1].height);
    // Depth 1: the bitmap-filled picture; depth 2: the bar along the bottom, 1/5 wider each frame.
    for (int i = 1; i <= frames; ++i) {
        SCOPED_TRACE(i);
        player.Update(1);
        ASSERT_EQ(2u, player.children.size());
        EXPECT_EQ("S#2 {0:I img1}", player.children.find(1)->second->Dump());
        const swftest::RecordingNode* bar = player.children.find(2)->second;
        EXPECT_EQ(3u, bar->tag()->character_id);
        EXPECT_NE(std::string::npos, bar->Dump().find("{0:I img4}")) << bar->Dump();
        EXPECT_NEAR(static_cast<float>(i) / frames, bar->transform.scale_x, 1e-4);
        EXPECT_EQ(1.0f, bar->transform.scale_y);
        EXPECT_EQ(60.0f - 4, bar->transform.translate_y);
    }

    // A one-shot of N frames ends, once, on frame step N + 2 (the lengths in swf.txt count on it).
    int ends = 0;
    const int steps = stepsToEnd(data.get(), 100, &ends);
    EXPECT_EQ(frames + 2, steps);
    EXPECT_EQ(1, ends);
}

TEST(ResourceKindsTest, GeneratorRewritesOnlyChangesAndRemovesOnlyWhatItMade) {
    ScratchDir dir;
    const std::string out = dir.file("out"), record = dir.file("record.txt");
    fs::create_directories(dir.file("src"));
    std::ofstream(dir.file("src/t.txt")) << "text\n";
    fs::create_directories(out);
    std::ofstream(out + "/foreign.txt") << "not ours\n";

    Manifest first(dir.path());
    first.addText("m.txt", "a.png image 4 4\nsub/b.png image 4 4\ntext/t.txt copy src/t.txt\n");
    ASSERT_TRUE(first.errors().empty());
    std::string error;
    {
        ResourceGenerator gen(dir.path(), out, painter());
        ASSERT_TRUE(gen.run(first.entries(), record, error)) << error;
        EXPECT_EQ(3u, gen.written());
    }
    std::vector<uint8_t> copied;
    ASSERT_TRUE(readWholeFile(out + "/text/t.txt", copied));
    EXPECT_EQ("text\n", std::string(copied.begin(), copied.end()));

    Manifest second(dir.path());
    second.addText("m.txt", "a.png image 4 4\ntext/t.txt copy src/t.txt\nc.png image 4 4\n");
    ResourceGenerator gen(dir.path(), out, painter());
    ASSERT_TRUE(gen.run(second.entries(), record, error)) << error;
    EXPECT_EQ(1u, gen.written());
    EXPECT_EQ(2u, gen.unchanged());
    EXPECT_EQ(1u, gen.removed());
    EXPECT_FALSE(fs::exists(out + "/sub/b.png"));
    EXPECT_TRUE(fs::exists(out + "/c.png"));
    EXPECT_TRUE(fs::exists(out + "/foreign.txt"));
    std::ifstream in(record);
    std::string lines((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ("a.png\nc.png\ntext/t.txt\n", lines);
}
