#pragma once
// Text measurement and rasterisation with FreeType, on the CPU, so it works without GL.
// Font size is the pixel size in design points; the default face is DejaVu Sans and glyphs it
// lacks come from WenQuanYi Micro Hei.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

struct TextLine {
    std::vector<uint32_t> codepoints;
    int width = 0;  // sum of rounded advances
    int x = 0;      // left edge inside the box after alignment
};

struct TextLayout {
    float width = 0;  // the label's size
    float height = 0;
    int lineHeight = 0;
    int ascender = 0;
    int top = 0;  // first line's top inside the box after vertical alignment
    std::vector<TextLine> lines;
    std::string fontPath;
    int pixelSize = 0;
};

// UTF-8 to code points; each invalid or truncated sequence becomes U+FFFD.
std::vector<uint32_t> decodeUtf8(const std::string& text);

class FontCache {
public:
    static FontCache& getInstance();
    // Releases every face and the FreeType library (shutdown, tests).
    static void destroyInstance();

    // The face file for a font name: a ".ttf"/".ttc" resource that exists, else the default.
    std::string fontPathFor(const std::string& fontName) const;
    static const char* defaultFontPath();
    static const char* fallbackFontPath();

    // Lays the text out. dimWidth = 0 means no wrapping and a size from the text; with
    // dimWidth > 0 lines wrap at it, and dimHeight = 0 takes the wrapped height.
    bool layout(const std::string& text, const std::string& fontName, float fontSize, float dimWidth,
                float dimHeight, TextHAlignment h, TextVAlignment v, TextLayout& out);

    // Draws a layout into an 8-bit coverage bitmap of width x height (rows top to bottom). The
    // bitmap is the layout's size rounded up, limited to the maximum texture size.
    bool rasterize(const TextLayout& layout, std::vector<uint8_t>& a8, int& width, int& height);

private:
    FontCache();
    ~FontCache();
    struct Face;
    Face* face(const std::string& path);
    bool setSize(Face* f, int pixelSize);
    // Face and glyph index for a code point: primary, else fallback, else the primary's missing glyph.
    Face* glyphFace(Face* primary, int pixelSize, uint32_t cp, unsigned& index);
    int advance(Face* primary, int pixelSize, uint32_t cp);

    void* library_ = nullptr;
    std::map<std::string, Face*> faces_;
};

}  // namespace engine
