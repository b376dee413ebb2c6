/*
 * Measures and draws text through one FreeType face, and searches for the line breaks that let a
 * text fill a box at the largest size. The face carries a current pixel size that the measuring
 * and drawing methods share, so each of them goes through setSize first. A font has to be opened
 * before anything is drawn; without one, widths are 0 and nothing is painted. Fitting estimates a
 * size from widths at a reference size, corrects it with real widths, and then draws line by line.
 */
#include "TextPainter.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>

namespace zolt::resources {

namespace {

// Chunks of text that may end a line: each ends after one of the breaks.
std::vector<std::string> breakChunks(const std::string& text, const char* breaks) {
    // The break character stays with the chunk it ends, so joining the chunks gives the text back:
    // "a/b_c.png" split at "/_" becomes "a/", "b_" and "c.png".
    std::vector<std::string> chunks;
    std::string chunk;
    for (char c : text) {
        chunk += c;
        if (std::strchr(breaks, c) != nullptr) {
            chunks.push_back(chunk);
            chunk.clear();
        }
    }
    if (!chunk.empty()) chunks.push_back(chunk);
    return chunks;
}

// The chunks joined into `lines` lines of about equal length, in order.
std::vector<std::string> balancedLines(const std::vector<std::string>& chunks, size_t lines) {
    // A chunk opens a new line when its middle lies past the share of characters due by the end of
    // the current line, or when the chunks left are just enough to give each unstarted line one.
    // Sizes 4, 4, 4 in two lines have a target of 6: the second chunk's middle is 6, not past it,
    // so it stays, and the third starts line two. `lines` must be at least 1, as it is a divisor.
    size_t total = 0;
    for (const auto& p : chunks) total += p.size();
    std::vector<std::string> out(1);
    size_t done = 0;
    for (size_t i = 0; i < chunks.size(); ++i) {
        const size_t remainingChunks = chunks.size() - i;
        const size_t remainingLines = lines - out.size() + 1;
        const size_t target = total * out.size() / lines;
        if (!out.back().empty() && out.size() < lines &&
            (done + chunks[i].size() / 2 > target || remainingChunks < remainingLines))
            out.emplace_back();
        out.back() += chunks[i];
        done += chunks[i].size();
    }
    return out;
}

}  // namespace

TextPainter::TextPainter() = default;

TextPainter::~TextPainter() {
    // The face goes first, since closing the library also frees the faces it still holds.
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
}

bool TextPainter::open(const std::string& fontPath, std::string& error) {
    if (!library_ && FT_Init_FreeType(&library_) != 0) {
        library_ = nullptr;
        error = "FreeType did not start";
        return false;
    }
    if (face_) {
        FT_Done_Face(face_);
        face_ = nullptr;
    }
    if (FT_New_Face(library_, fontPath.c_str(), 0, &face_) != 0) {
        face_ = nullptr;
        error = "cannot open the font " + fontPath;
        return false;
    }
    // The new face has no size set yet; 0 matches no valid px, so the next setSize cannot skip it.
    size_ = 0;
    return true;
}

bool TextPainter::setSize(int px) {
    if (!face_ || px <= 0) return false;
    if (px != size_) {
        // A width of 0 means the same as the height. The size is remembered only on success, so a
        // failed change is tried again next time.
        if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(px)) != 0) return false;
        size_ = px;
    }
    return true;
}

int TextPainter::advance(char c, int px) {
    if (!setSize(px) || FT_Load_Char(face_, static_cast<unsigned char>(c), FT_LOAD_DEFAULT) != 0) return 0;
    // Advances are in 64ths of a pixel and are rounded up: 640 gives 10, 641 gives 11. draw()
    // rounds the same way, so measured and drawn widths agree.
    return static_cast<int>((face_->glyph->advance.x + 63) >> 6);
}

int TextPainter::advance(const std::string& text, int px) {
    int w = 0;
    for (char c : text) w += advance(c, px);
    return w;
}

void TextPainter::metrics(int px, int& ascent, int& descent) {
    ascent = descent = 0;
    if (!setSize(px)) return;
    ascent = static_cast<int>((face_->size->metrics.ascender + 63) >> 6);
    // FreeType gives the descender as a negative number below the baseline, hence the sign change.
    descent = static_cast<int>((-face_->size->metrics.descender + 63) >> 6);
}

void TextPainter::draw(Canvas& canvas, const std::string& text, int px, int x, int baseline, Colour c) {
    if (!setSize(px)) return;
    int penX = x;
    for (char ch : text) {
        // A glyph that fails to load is skipped without moving the pen, matching the width of 0
        // that advance() gives it.
        if (FT_Load_Char(face_, static_cast<unsigned char>(ch), FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot g = face_->glyph;
        const FT_Bitmap& bm = g->bitmap;
        for (unsigned row = 0; row < bm.rows; ++row) {
            for (unsigned col = 0; col < bm.width; ++col) {
                // Rows are `pitch` bytes apart, which can be more than the glyph's width.
                // bitmap_top counts upwards from the baseline while canvas rows count downwards,
                // so it is subtracted.
                const uint8_t coverage = bm.buffer[row * bm.pitch + col];
                canvas.blend(penX + g->bitmap_left + static_cast<int>(col),
                             baseline - g->bitmap_top + static_cast<int>(row), c, coverage);
            }
        }
        penX += static_cast<int>((g->advance.x + 63) >> 6);
    }
}

bool TextPainter::drawFitted(Canvas& canvas, const std::string& text, const PixelRect& box, Colour c,
                             int maxPx, int minPx) {
    if (text.empty() || !face_) return false;
    constexpr int kRef = 100;
    constexpr float kLineHeight = 1.2f;  // of the pixel size
    // Breaks after '/' alone keep folder and file apart; breaks after '_' too are taken only for a
    // clearly larger size.
    const std::vector<std::string> chunkLists[2] = {breakChunks(text, "/"), breakChunks(text, "/_")};
    std::vector<std::string> best;
    int bestPx = 0;
    for (int pass = 0; pass < 2; ++pass) {
        const std::vector<std::string>& chunks = chunkLists[pass];
        for (size_t count = 1; count <= std::min<size_t>(chunks.size(), 4); ++count) {
            std::vector<std::string> lines = balancedLines(chunks, count);
            int widest = 0;
            for (const auto& l : lines) widest = std::max(widest, advance(l, kRef));
            if (widest <= 0) continue;
            // With a 200 x 100 box, a widest line of 500 at the reference size and two lines, the
            // width allows 36 and the height 37, so 36 is tried if maxPx permits. The factor 0.9
            // leaves a margin.
            int px = std::min({maxPx, static_cast<int>(box.width * 0.9f * kRef / widest),
                               static_cast<int>(box.height * 0.9f / (kLineHeight * lines.size()))});
            // Advances do not scale exactly with the size: step down until the lines fit.
            while (px >= minPx) {
                int w = 0;
                for (const auto& l : lines) w = std::max(w, advance(l, px));
                if (w <= box.width) break;
                --px;
            }
            // A tie in the first pass keeps the layout with fewer lines. In the second a best of
            // 20 is replaced only from 26 upwards, and each replacement raises the bar for the
            // next.
            if (pass == 0 ? px > bestPx : px > bestPx * 5 / 4) {
                bestPx = px;
                best = lines;
            }
        }
    }
    // The search may have stored a size below the minimum, so it is rejected here before anything
    // is drawn.
    if (bestPx < minPx) return false;
    int ascent = 0, descent = 0;
    metrics(bestPx, ascent, descent);
    const int lineHeight = static_cast<int>(bestPx * kLineHeight);
    const int blockHeight = lineHeight * static_cast<int>(best.size());
    int top = box.y + (box.height - blockHeight) / 2;
    for (const auto& line : best) {
        const int w = advance(line, bestPx);
        // The baseline sits so that ascent and descent are centred in the line.
        const int baseline = top + (lineHeight + ascent - descent) / 2;
        draw(canvas, line, bestPx, box.x + (box.width - w) / 2, baseline, c);
        top += lineHeight;
    }
    return true;
}

}  // namespace zolt::resources
