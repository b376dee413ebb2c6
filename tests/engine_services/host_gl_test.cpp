// The desktop host end to end: zolt_host runs the demo library headless on EGL.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/render/ImageDecoder.h"
#include "support/engine/Mp3Fixture.h"
#include "support/engine/ProcessRunner.h"

using namespace zolt::test;

namespace {

struct Pixel {
    int r, g, b;
};

// Pixels are four bytes each, in rows from the top. In a 320-wide image (160, 240) starts at byte
// (240 * 320 + 160) * 4 = 307840. The cast comes before the multiplication so that the product is
// computed in size_t. Nothing is range-checked: x and yFromTop must lie inside the image.
Pixel pixelAt(const engine::DecodedImage& img, int x, int yFromTop) {
    const size_t i = (static_cast<size_t>(yFromTop) * img.width + x) * 4;
    return {img.pixels[i], img.pixels[i + 1], img.pixels[i + 2]};
}

// A missing or unreadable file leaves the vector empty and gives false before the decoder is
// called. The extra parentheses around the first iterator keep the line from being parsed as a
// function declaration.
bool decodePng(const std::string& path, engine::DecodedImage& img) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    return !bytes.empty() &&
           engine::decodeImage(bytes.data(), bytes.size(), engine::ImageFormat::Png, img, error);
}

// Allows one step per channel for rounding, so 200 accepts 199 to 201. The checks are EXPECT, so a
// wrong colour shows all three channels and the test goes on.
void expectPixel(const Pixel& p, int r, int g, int b, const char* what) {
    EXPECT_NEAR(p.r, r, 1) << what;
    EXPECT_NEAR(p.g, g, 1) << what;
    EXPECT_NEAR(p.b, b, 1) << what;
}

TEST(HostHeadless, RunsTheDemoFramesAndWritesAScreenshot) {
    TempDir dir;
    const std::string shot = dir.path("frame.png");
    // The number behind @ is the frame at which an action happens, counted from 0; it must stay
    // below the --frames value, here 6, for the screenshot to be written.
    const auto r = runProcess({ZOLT_HOST_PROGRAM, "--no-java", "--headless", "--library", ZOLT_DEMO_LIBRARY,
                               "--frames", "6", "--size", "320x480", "--screenshot", shot + "@3"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(contains(r.output, "demo: launched")) << r.output;
    EXPECT_TRUE(contains(r.output, "zolt_host: 6 frames")) << r.output;
    EXPECT_TRUE(contains(r.output, "demo: application destroyed")) << r.output;

    engine::DecodedImage img;
    ASSERT_TRUE(decodePng(shot, img)) << r.output;
    // The size is asserted before any pixel is read, because pixelAt relies on it for its index.
    ASSERT_EQ(img.width, 320);
    ASSERT_EQ(img.height, 480);
    // Half scale: the 200-point button at (220, 380) covers pixels 110..210 across and, from the
    // top, 480 - 290 = 190 .. 290 down.
    expectPixel(pixelAt(img, 160, 240), 200, 40, 40, "button");
    expectPixel(pixelAt(img, 10, 10), 16, 32, 80, "background");
    // Five pixels outside the button's left edge at 110, so a button drawn too wide or shifted
    // left fails here.
    expectPixel(pixelAt(img, 105, 240), 16, 32, 80, "left of the button");
}

TEST(HostHeadless, ATapReachesTheMenuItemThroughTheLetterboxAndBackEndsTheGame) {
    TempDir dir;
    const std::string before = dir.path("before.png"), after = dir.path("after.png");
    // 480x480: scale 0.5, the design area is 320x480 pixels, 80 pixels from the left edge.
    const auto r =
        runProcess({ZOLT_HOST_PROGRAM, "--no-java", "--headless", "--library", ZOLT_DEMO_LIBRARY, "--frames",
                    "50", "--size", "480x480", "--tap", "60,240@1", "--screenshot", before + "@2", "--tap",
                    "240,240@3", "--screenshot", after + "@4", "--back@6"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(contains(r.output, "demo: button tapped")) << r.output;
    // The first and last match are the same position when there is a single one. Both would be
    // npos with no match at all, which the check above rules out.
    EXPECT_EQ(r.output.find("demo: button tapped"), r.output.rfind("demo: button tapped"));  // once
    EXPECT_TRUE(contains(r.output, "demo: back key: ending")) << r.output;
    // The back key comes at frame 6, which is the seventh frame, so the run ends well before its
    // limit of 50.
    EXPECT_TRUE(contains(r.output, "zolt_host: 7 frames, the game ended")) << r.output;
    EXPECT_TRUE(contains(r.output, "demo: application destroyed")) << r.output;

    engine::DecodedImage img;
    ASSERT_TRUE(decodePng(before, img));
    ASSERT_EQ(img.width, 480);
    expectPixel(pixelAt(img, 240, 240), 200, 40, 40, "button before the tap");
    // x = 40 lies in the left border, which covers pixels 0 to 79 and stays black.
    expectPixel(pixelAt(img, 40, 240), 0, 0, 0, "letterbox border");
    ASSERT_TRUE(decodePng(after, img));
    expectPixel(pixelAt(img, 240, 240), 40, 200, 40, "button after the tap");
}

TEST(HostHeadless, TheGameSurvivesGlRecreationAndGoingToTheBackground) {
    TempDir dir;
    const std::string shot = dir.path("after.png");
    // The screenshot at frame 10 comes after both the new GL context and the return to the
    // foreground, so its colours depend on both having worked.
    const auto r = runProcess({ZOLT_HOST_PROGRAM, "--no-java", "--headless", "--library", ZOLT_DEMO_LIBRARY,
                               "--frames", "12", "--size", "320x480", "--recreate@3", "--background@5",
                               "--foreground@7", "--screenshot", shot + "@10"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const size_t launched = r.output.find("demo: launched");
    const size_t recreated = r.output.find("demo: GL context re-created");
    const size_t background = r.output.find("demo: background");
    const size_t foreground = r.output.find("demo: foreground");
    // Asserted before the comparisons: npos is the largest size_t, so a missing line would pass as
    // coming after the launch.
    ASSERT_NE(recreated, std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("demo: launched", launched + 1), std::string::npos);  // launched once
    EXPECT_LT(launched, recreated);
    EXPECT_LT(recreated, background);
    EXPECT_LT(background, foreground);
    engine::DecodedImage img;
    ASSERT_TRUE(decodePng(shot, img)) << r.output;
    expectPixel(pixelAt(img, 160, 240), 200, 40, 40, "button drawn in the new context");
    expectPixel(pixelAt(img, 10, 10), 16, 32, 80, "background drawn in the new context");
}

TEST(HostHeadless, TypedTextReachesTheAttachedFieldUntilALineFeedEndsEditing) {
    // The second text is one character of three UTF-8 bytes. The first --delete has to remove all
    // three bytes and leave "ab", the second just the b.
    const auto r = runProcess({ZOLT_HOST_PROGRAM, "--no-java", "--headless", "--library", ZOLT_DEMO_LIBRARY,
                               "--frames", "8", "--text", "ab@1", "--text", "\xE4\xB8\xAD@2", "--delete@3",
                               "--delete@4", "--text", "\n@5", "--text", "late@6"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const char* steps[] = {"demo: text \"ab\"", "demo: text \"ab\xE4\xB8\xAD\"", "demo: text \"ab\"",
                           "demo: text \"a\"", "demo: text field detached"};
    // Each search starts behind the previous match, so the steps must appear in this order. That
    // also makes the second "ab" a separate line from the first; the closing quote keeps it from
    // matching the longer text.
    size_t from = 0;
    for (const char* step : steps) {
        const size_t at = r.output.find(step, from);
        ASSERT_NE(at, std::string::npos) << step << "\n" << r.output;
        from = at + 1;
    }
    EXPECT_FALSE(contains(r.output, "late")) << r.output;  // nothing attached any more
}

// The window host on SDL's offscreen video driver: the same game in an SDL2 window context with
// measured frame times.
TEST(HostWindow, RunsTheDemoInAnSdlWindowWithTapsAndScreenshots) {
    TempDir dir;
    const std::string shot = dir.path("window.png");
    // env sets the video driver for the child process alone and leaves the test's own environment
    // as it was. Leaving out --headless is what selects the window host.
    const auto r = runProcess({"env", "SDL_VIDEODRIVER=offscreen", ZOLT_HOST_PROGRAM, "--no-java",
                               "--library", ZOLT_DEMO_LIBRARY, "--frames", "12", "--size", "320x480", "--tap",
                               "160,240@3", "--screenshot", shot + "@8"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(contains(r.output, "(window, 320x480)")) << r.output;
    EXPECT_TRUE(contains(r.output, "demo: button tapped")) << r.output;
    EXPECT_TRUE(contains(r.output, "zolt_host: 12 frames")) << r.output;
    engine::DecodedImage img;
    ASSERT_TRUE(decodePng(shot, img)) << r.output;
    expectPixel(pixelAt(img, 160, 240), 40, 200, 40, "tapped button");
    expectPixel(pixelAt(img, 10, 10), 16, 32, 80, "background");
}

TEST(HostHeadless, RefusesBadOptionsAndLibrariesThatAreNotGames) {
    // Exit code 2 stands for options that cannot be used, such as a tap without a frame number,
    // and 1 for a library that is turned down. libz.so.1 covers a library that loads but is no
    // game.
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* message;
    } cases[] = {
        {{"--frames", "-1"}, 2, "usage"},
        {{"--size", "0x10"}, 2, "usage"},
        {{"--tap", "1,2"}, 2, "usage"},
        {{"--library", "/nonexistent/libx.so"}, 1, "cannot load"},
        {{"--library", "libz.so.1"}, 1, "not a game library"},
        {{"--output", ""}, 2, "usage"},
        {{"--library", ZOLT_OLD_INTERFACE_LIBRARY},
         1,
         "has host interface version 1; this host takes version 2 only"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> argv = {ZOLT_HOST_PROGRAM, "--no-java", "--headless"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const auto r = runProcess(argv);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args[0] << ": " << r.output;
        EXPECT_TRUE(contains(r.output, c.message)) << r.output;
    }
}

TEST(HostHeadless, TheLibrarysDriverEndsTheRunAndItsStatusIsTheExitCode) {
    // The plain --autoplay gives the driver an empty argument, with which it taps the button
    // itself. "wait" never finishes, so that case needs a frame limit, and reaching the limit
    // counts as a failure.
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* message;
    } cases[] = {
        {{"--autoplay"}, 0, "zolt_host: the driver passed: the button took the tap"},
        {{"--autoplay=fail"}, 1, "zolt_host: the driver failed: told to fail"},
        {{"--autoplay=bogus"}, 1, "zolt_host: the driver did not start: unknown argument \"bogus\""},
        {{"--autoplay=wait", "--frames", "5"}, 1, "the frame limit came before it finished"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        std::vector<std::string> argv = {ZOLT_HOST_PROGRAM, "--no-java", "--headless", "--library",
                                         ZOLT_DEMO_LIBRARY};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const auto r = runProcess(argv);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
        EXPECT_TRUE(contains(r.output, c.message)) << r.output;
        // The engine shuts down either way.
        if (c.args[0] != "--autoplay=bogus") {
            EXPECT_TRUE(contains(r.output, "demo: application destroyed")) << r.output;
        }
    }
    // Without --autoplay the driver stays idle: the frames run out and the run passes.
    const auto r = runProcess(
        {ZOLT_HOST_PROGRAM, "--no-java", "--headless", "--library", ZOLT_DEMO_LIBRARY, "--frames", "40"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_FALSE(contains(r.output, "button tapped")) << r.output;
}

}  // namespace
