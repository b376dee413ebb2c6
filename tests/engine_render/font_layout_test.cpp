/*
 * Exercises text layout: decoding UTF-8, breaking lines, aligning them in a box, choosing font
 * faces and rasterizing glyphs. Most tests go through one helper that asks the shared FontCache
 * for a layout; two hand that layout back to the same cache to get pixels. Wrapping and alignment
 * expectations are computed from other measured layouts, so they do not depend on particular glyph
 * widths.
 */
#include <gtest/gtest.h>

#include "engine/text/FontCache.h"

using namespace engine;

namespace {

// With w and h left at 0 the box is open and the result takes the text's own size. A failed layout
// is recorded with EXPECT because ASSERT cannot be used in a function that returns a value.
TextLayout lay(const std::string& text, float size, float w = 0, float h = 0,
               TextHAlignment ha = TextHAlignment::Left, TextVAlignment va = TextVAlignment::Top) {
    TextLayout l;
    EXPECT_TRUE(FontCache::getInstance().layout(text, "Arial", size, w, h, ha, va, l));
    return l;
}

}  // namespace

TEST(FontLayout, DecodesUtf8WithReplacementForInvalidBytes) {
    // C3 A9 decodes as (0x03 << 6) | 0x29 = 0xE9. A broken sequence gives one replacement for all
    // its bytes, and the byte that interrupts it is decoded afresh. The literals are split before
    // "a" because a hex escape would swallow it as another digit.
    struct Case {
        std::string in;
        std::vector<uint32_t> out;
    } cases[] = {
        {"A\xC3\xA9", {'A', 0xE9}},
        {"\xE4\xB8\xAD", {0x4E2D}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xFF"
         "a",
         {0xFFFD, 'a'}},
        {"\xC3", {0xFFFD}},  // truncated at the end
        {"\xE4\xB8"
         "a",
         {0xFFFD, 'a'}},             // truncated in the middle
        {"\xC0\xAF", {0xFFFD}},      // overlong form
        {"\xED\xA0\x80", {0xFFFD}},  // surrogate
    };
    for (const Case& c : cases) EXPECT_EQ(decodeUtf8(c.in), c.out) << c.in;
}

TEST(FontLayout, SizeIsWidestLineByLineCount) {
    const TextLayout one = lay("Hello", 20);
    ASSERT_EQ(one.lines.size(), 1u);
    EXPECT_GT(one.lineHeight, 20);  // ascender - descender exceeds the pixel size in DejaVu Sans
    EXPECT_EQ(one.height, one.lineHeight);
    EXPECT_EQ(one.width, one.lines[0].width);
    EXPECT_GT(one.width, 30);

    const TextLayout two = lay("Hello\nHi", 20);
    ASSERT_EQ(two.lines.size(), 2u);
    EXPECT_EQ(two.width, one.width);
    EXPECT_EQ(two.height, 2 * one.lineHeight);
    // Advances add up without kerning: "HelloHello" is exactly twice "Hello".
    EXPECT_EQ(lay("HelloHello", 20).width, 2 * one.width);

    // Empty text takes no line height at all, unlike a text of one line.
    const TextLayout empty = lay("", 20);
    EXPECT_EQ(empty.width, 0);
    EXPECT_EQ(empty.height, 0);
}

TEST(FontLayout, WrapsAtSpacesElseAnywhere) {
    const float word = lay("aaaa", 20).width;
    const float two = lay("aaaa aaaa", 20).width;
    // The limit equals the width of two words exactly, so a line that just fills the box must
    // still fit.
    const TextLayout wrapped = lay("aaaa aaaa aaaa", 20, two);
    ASSERT_EQ(wrapped.lines.size(), 2u);                // "aaaa aaaa" fits, the third word goes down
    EXPECT_EQ(wrapped.lines[1].codepoints.size(), 4u);  // the breaking space is dropped
    EXPECT_EQ(wrapped.width, two);
    EXPECT_EQ(wrapped.height, 2 * wrapped.lineHeight);

    const TextLayout hard = lay("aaaaaaaa", 20, word);  // no space: break inside the word
    ASSERT_EQ(hard.lines.size(), 2u);
    EXPECT_EQ(hard.lines[0].codepoints.size(), 4u);

    // Each line takes at least one glyph even when it is too wide, or breaking would never
    // advance.
    const TextLayout narrow = lay("abc", 20, 1);  // narrower than a glyph: one glyph a line
    EXPECT_EQ(narrow.lines.size(), 3u);

    const TextLayout boxed = lay("aaaa", 20, 200, 100);
    EXPECT_EQ(boxed.width, 200);
    EXPECT_EQ(boxed.height, 100);
}

TEST(FontLayout, AlignsLinesInTheBox) {
    const TextLayout base = lay("ab", 20);
    // The 40 spare units go half to the left when centred and wholly to the left when
    // right-aligned. The 10 spare units of height below split in the same way.
    const float w = base.width + 40;
    EXPECT_EQ(lay("ab", 20, w, 0, TextHAlignment::Left).lines[0].x, 0);
    EXPECT_EQ(lay("ab", 20, w, 0, TextHAlignment::Center).lines[0].x, 20);
    EXPECT_EQ(lay("ab", 20, w, 0, TextHAlignment::Right).lines[0].x, 40);
    const float h = base.lineHeight + 10;
    EXPECT_EQ(lay("ab", 20, w, h, TextHAlignment::Left, TextVAlignment::Center).top, 5);
    EXPECT_EQ(lay("ab", 20, w, h, TextHAlignment::Left, TextVAlignment::Bottom).top, 10);
}

TEST(FontLayout, CjkComesFromTheFallbackFace) {
    const TextLayout cjk = lay("\xE4\xB8\xAD\xE6\x96\x87", 20);  // two CJK ideographs
    EXPECT_GE(cjk.width, 36);  // full-width glyphs, not zero-width or missing boxes of DejaVu
    std::vector<uint8_t> a8;
    int w = 0, h = 0;
    ASSERT_TRUE(FontCache::getInstance().rasterize(cjk, a8, w, h));
    int inked = 0;
    // The comparison adds 0 or 1, so this counts pixels above half coverage and proves that the
    // glyphs have visible shapes, not just widths.
    for (uint8_t v : a8) inked += v > 128;
    EXPECT_GT(inked, 20);
}

TEST(FontLayout, FontNamesSelectFaces) {
    FontCache& fc = FontCache::getInstance();
    // An empty name, a plain family name and a missing file all end at the default face, while the
    // path of an existing face comes back unchanged.
    EXPECT_STREQ(fc.fontPathFor("").c_str(), FontCache::defaultFontPath());
    EXPECT_STREQ(fc.fontPathFor("Arial").c_str(), FontCache::defaultFontPath());
    EXPECT_STREQ(fc.fontPathFor("missing.ttf").c_str(), FontCache::defaultFontPath());
    EXPECT_EQ(fc.fontPathFor(FontCache::fallbackFontPath()), FontCache::fallbackFontPath());
}

TEST(FontLayout, HostileTextNeverFails) {
    std::string junk;
    // 37 is odd, so the product runs through all 256 byte values, NUL and newline included, 16
    // times over.
    for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 37) & 0xFF);
    for (float size : {0.0f, -5.0f, 1e9f, 12.0f}) {
        TextLayout l = lay(junk, size, 0, 0);
        std::vector<uint8_t> a8;
        int w = 0, h = 0;
        // The result is ignored since a refusal is acceptable here; what matters is that the
        // bitmap size stays bounded.
        FontCache::getInstance().rasterize(l, a8, w, h);
        EXPECT_LE(w, 4096);
        EXPECT_LE(h, 4096);
    }
}
