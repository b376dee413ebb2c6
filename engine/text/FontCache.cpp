/*
 * Measures text and draws it into 8-bit coverage bitmaps with FreeType. The layout step picks a
 * face, decodes the text, breaks it into lines by rounded advances and aligns them; rasterize
 * later walks that result with the same advances, so glyphs land where they were measured. Faces
 * are opened on first use and kept by path, each with its current size and a table of known
 * advances. A face holds one size at a time, so the size must be set before metrics are read or a
 * glyph is loaded. Nothing here locks this shared state.
 */
#include "engine/text/FontCache.h"

#include <ft2build.h>

#include "engine/base/Log.h"
#include FT_FREETYPE_H

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/render/ImageDecoder.h"

namespace engine {

// One font file. A null face records a failed open, and pixelSize is the size last set in
// FreeType, 0 before the first.
struct FontCache::Face {
    FT_Face face = nullptr;
    int pixelSize = 0;
    std::map<std::pair<int, uint32_t>, int> advances;  // (size, code point) -> rounded advance
};

namespace {

FontCache* g_instance = nullptr;
constexpr int kMaxPixelSize = 512;

bool isFile(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Only s is lowered, so the suffix must be given in lower case: "A.TTF" matches ".ttf".
bool endsWith(const std::string& s, const char* suffix) {
    const std::string x(suffix);
    if (s.size() < x.size()) return false;
    for (size_t i = 0; i < x.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(s[s.size() - x.size() + i])) != x[i]) return false;
    }
    return true;
}

// Rounds to whole pixels within 1..512: 12.5 gives 13, 0.4 gives 1 and 600 gives 512.
int pixelSizeFor(float fontSize) {
    if (!(fontSize >= 1.0f)) return 1;  // also NaN
    return std::min(kMaxPixelSize, static_cast<int>(std::lround(fontSize)));
}

}  // namespace

std::vector<uint32_t> decodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned c = s[i];
        int len = 0;
        // min is the smallest code point that needs this many bytes. It rejects overlong forms: C0
        // 80 decodes to 0, which is below 0x80.
        uint32_t cp = 0, min = 0;
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2, cp = c & 0x1F, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3, cp = c & 0x0F, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4, cp = c & 0x07, min = 0x10000;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        int k = 1;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC. The loop stops at
        // the first byte that is not a continuation, so that byte is decoded on its own next.
        for (; k < len && i + k < n && (s[i + k] & 0xC0) == 0x80; ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
        if (k < len || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            i += static_cast<size_t>(k);  // skip the lead byte and the continuation bytes seen
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

FontCache& FontCache::getInstance() {
    if (!g_instance) {
        g_instance = new FontCache();
        // Reset (tests, shutdown) releases the faces and the FreeType library.
        Director::getInstance()->addResetHook([] { FontCache::destroyInstance(); });
    }
    return *g_instance;
}

// Face pointers taken earlier are dead after this; the next getInstance builds a new, empty cache.
void FontCache::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

FontCache::FontCache() = default;

FontCache::~FontCache() {
    // Faces go before the library, because FT_Done_FreeType also destroys the faces still open and
    // a later FT_Done_Face would use freed memory.
    for (auto& kv : faces_) {
        if (kv.second->face) FT_Done_Face(kv.second->face);
        delete kv.second;
    }
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

const char* FontCache::defaultFontPath() {
    return ZOLT_FONT_DEFAULT;
}
const char* FontCache::fallbackFontPath() {
    return ZOLT_FONT_FALLBACK;
}

// A name without one of the two extensions gets the default face without any file lookup.
std::string FontCache::fontPathFor(const std::string& fontName) const {
    if (endsWith(fontName, ".ttf") || endsWith(fontName, ".ttc")) {
        const std::string path = FileUtils::getInstance()->fullPathForFilename(fontName);
        if (isFile(path)) return path;
    }
    return defaultFontPath();
}

FontCache::Face* FontCache::face(const std::string& path) {
    auto it = faces_.find(path);
    // A failed open stays in the map with a null face, so the file is neither tried nor logged
    // again. A failed library start is not remembered and is retried on the next call.
    if (it != faces_.end()) return it->second->face ? it->second : nullptr;
    if (!library_) {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) {
            log("FreeType cannot start");
            return nullptr;
        }
        library_ = lib;
    }
    auto* f = new Face();
    // Index 0 selects the first face when the file is a .ttc collection.
    if (FT_New_Face(static_cast<FT_Library>(library_), path.c_str(), 0, &f->face) != 0) {
        log("cannot open font %s", path.c_str());
        f->face = nullptr;
    }
    faces_[path] = f;
    return f->face ? f : nullptr;
}

bool FontCache::setSize(Face* f, int pixelSize) {
    if (f->pixelSize == pixelSize) return true;
    if (FT_Set_Pixel_Sizes(f->face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
    // Recorded only after success, so a failed size change is not mistaken for the current size.
    f->pixelSize = pixelSize;
    return true;
}

// Glyph index 0 means the face has no glyph for the code point. A face that is returned already
// has pixelSize set, so the caller can load the index straight away.
FontCache::Face* FontCache::glyphFace(Face* primary, int pixelSize, uint32_t cp, unsigned& index) {
    index = FT_Get_Char_Index(primary->face, cp);
    if (index == 0) {
        Face* fb = face(fallbackFontPath());
        if (fb) {
            const unsigned j = FT_Get_Char_Index(fb->face, cp);
            if (j != 0 && setSize(fb, pixelSize)) {
                index = j;
                return fb;
            }
        }
    }
    return setSize(primary, pixelSize) ? primary : nullptr;
}

// The table belongs to the primary face even when the glyph comes from the fallback, since the
// primary decides which face is used. A glyph that cannot be loaded is stored with advance 0.
int FontCache::advance(Face* primary, int pixelSize, uint32_t cp) {
    auto key = std::make_pair(pixelSize, cp);
    auto it = primary->advances.find(key);
    if (it != primary->advances.end()) return it->second;
    unsigned index = 0;
    Face* f = glyphFace(primary, pixelSize, cp, index);
    int adv = 0;
    if (f && FT_Load_Glyph(f->face, index, FT_LOAD_DEFAULT) == 0) {
        // FreeType gives advances in 1/64 pixel; adding 32 rounds to the nearest pixel, so 480
        // (7.5 px) becomes 8 and 470 becomes 7.
        adv = static_cast<int>((f->face->glyph->advance.x + 32) >> 6);
    }
    primary->advances[key] = adv;
    return adv;
}

bool FontCache::layout(const std::string& text, const std::string& fontName, float fontSize, float dimWidth,
                       float dimHeight, TextHAlignment h, TextVAlignment v, TextLayout& out) {
    out = TextLayout();
    out.fontPath = fontPathFor(fontName);
    out.pixelSize = pixelSizeFor(fontSize);
    Face* primary = face(out.fontPath);
    // The named file exists but did not open as a font, so the default face is tried once.
    if (!primary && out.fontPath != defaultFontPath()) {
        out.fontPath = defaultFontPath();
        primary = face(out.fontPath);
    }
    // On failure the result has no lines and zero size, though its path and pixel size are already
    // filled in.
    if (!primary || !setSize(primary, out.pixelSize)) return false;
    const FT_Size_Metrics& m = primary->face->size->metrics;
    // The descender is negative below the baseline, so subtracting it adds its depth. Adding 63
    // rounds up: 1100 and -260 give 1360/64 = 21.25, hence 22.
    out.lineHeight = static_cast<int>((m.ascender - m.descender + 63) >> 6);
    out.ascender = static_cast<int>((m.ascender + 63) >> 6);

    const bool wrap = std::isfinite(dimWidth) && dimWidth > 0;
    const float boxW = wrap ? dimWidth : 0;
    const std::vector<uint32_t> cps = decodeUtf8(text);
    if (!cps.empty()) {
        size_t start = 0;
        // The bound is inclusive so that a trailing newline yields a last empty line: "a\n" gives
        // "a" and "".
        while (start <= cps.size()) {
            size_t end = start;
            while (end < cps.size() && cps[end] != '\n') ++end;
            // One paragraph [start, end), wrapped when a width is given.
            std::vector<int> adv;
            for (size_t i = start; i < end; ++i) adv.push_back(advance(primary, out.pixelSize, cps[i]));
            size_t s = start;
            // Runs at least once, so an empty paragraph still produces a line.
            do {
                int w = 0;
                size_t i = s;
                size_t next = end;
                size_t lineEnd = end;
                for (; i < end; ++i) {
                    const int a = adv[i - start];
                    // Requiring i > s puts at least one code point on each line, so the loop
                    // advances even when a glyph is wider than the box.
                    if (wrap && i > s && w + a > boxW) {
                        // Breaks at the last space up to the overflowing position and drops that
                        // space. With advances of 10 and a width of 35, "ab cd" overflows at c and
                        // splits into "ab" and "cd". Without a space after the line's start, the
                        // word is cut at i.
                        size_t sp = i;
                        while (sp > s && cps[sp] != ' ') --sp;
                        if (sp > s) {
                            lineEnd = sp;
                            next = sp + 1;
                        } else {
                            lineEnd = i;
                            next = i;
                        }
                        break;
                    }
                    w += a;
                }
                TextLine line;
                line.codepoints.assign(cps.begin() + static_cast<long>(s),
                                       cps.begin() + static_cast<long>(lineEnd));
                // Summed again because w may include code points after the chosen break.
                for (size_t k = s; k < lineEnd; ++k) line.width += adv[k - start];
                out.lines.push_back(std::move(line));
                s = next;
            } while (s < end);
            start = end + 1;
        }
    }

    int widest = 0;
    for (const TextLine& l : out.lines) widest = std::max(widest, l.width);
    const float textH = static_cast<float>(out.lines.size()) * static_cast<float>(out.lineHeight);
    out.width = wrap ? boxW : static_cast<float>(widest);
    // A given height counts only together with a wrap width.
    out.height = (wrap && std::isfinite(dimHeight) && dimHeight > 0) ? dimHeight : textH;
    for (TextLine& l : out.lines) {
        // Negative when a single glyph is wider than the box; floor then moves the line left, -5
        // centred giving -3.
        const float free = out.width - static_cast<float>(l.width);
        if (h == TextHAlignment::Center)
            l.x = static_cast<int>(std::floor(free / 2));
        else if (h == TextHAlignment::Right)
            l.x = static_cast<int>(std::floor(free));
    }
    // Negative when the text is taller than the box, so centred or bottom text starts above it and
    // rasterize clips the rows.
    const float freeH = out.height - textH;
    if (v == TextVAlignment::Center)
        out.top = static_cast<int>(std::floor(freeH / 2));
    else if (v == TextVAlignment::Bottom)
        out.top = static_cast<int>(std::floor(freeH));
    return true;
}

bool FontCache::rasterize(const TextLayout& layout, std::vector<uint8_t>& a8, int& width, int& height) {
    const int limit = maxImageSize();
    // Clamped as a double before the cast, so a very large size cannot overflow int.
    width = static_cast<int>(std::min<double>(limit, std::ceil(layout.width)));
    height = static_cast<int>(std::min<double>(limit, std::ceil(layout.height)));
    a8.clear();
    if (width <= 0 || height <= 0) return false;
    a8.assign(static_cast<size_t>(width) * height, 0);
    Face* primary = face(layout.fontPath);
    if (!primary) return false;
    for (size_t li = 0; li < layout.lines.size(); ++li) {
        const TextLine& line = layout.lines[li];
        const long baseline = layout.top + static_cast<long>(li) * layout.lineHeight + layout.ascender;
        // Lines run downwards, so once one lies this far below the bitmap the rest do too.
        if (baseline - layout.lineHeight > height) break;
        long pen = line.x;
        for (uint32_t cp : line.codepoints) {
            // Must come before the render below: an advance not yet in the table loads a glyph
            // into the face's slot and would replace the rendered one.
            const int adv = advance(primary, layout.pixelSize, cp);
            unsigned index = 0;
            Face* f = glyphFace(primary, layout.pixelSize, cp, index);
            if (f && pen < width && FT_Load_Glyph(f->face, index, FT_LOAD_RENDER) == 0) {
                const FT_GlyphSlot g = f->face->glyph;
                const FT_Bitmap& bm = g->bitmap;
                // Glyphs in other pixel formats are not drawn, but the pen still moves past them.
                if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
                    const long ox = pen + g->bitmap_left;
                    // bitmap_top is the distance from the baseline up to the bitmap's first row,
                    // while y grows downwards here.
                    const long oy = baseline - g->bitmap_top;
                    for (unsigned r = 0; r < bm.rows; ++r) {
                        const long y = oy + r;
                        if (y < 0 || y >= height) continue;
                        const unsigned char* src = bm.buffer + static_cast<long>(r) * bm.pitch;
                        for (unsigned c = 0; c < bm.width; ++c) {
                            const long x = ox + c;
                            if (x < 0 || x >= width) continue;
                            uint8_t& d = a8[static_cast<size_t>(y) * width + x];
                            // Overlapping glyphs add their coverage, capped at white: 200 and 100
                            // give 255, not a wrapped 44.
                            d = static_cast<uint8_t>(std::min(255, d + src[c]));
                        }
                    }
                }
            }
            pen += adv;
        }
    }
    return true;
}

}  // namespace engine
