#pragma once
// Draws ASCII text on a canvas with one TrueType font (FreeType, grey-level antialiasing).
#include <string>
#include <vector>

#include "Canvas.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace zolt::resources {

class TextPainter {
public:
    TextPainter();
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    bool open(const std::string& fontPath, std::string& error);

    // Width of the text in pixels at a pixel size (sum of the advances).
    int advance(const std::string& text, int px);
    int advance(char c, int px);
    // Pixels above and below the baseline at a pixel size.
    void metrics(int px, int& ascent, int& descent);
    // Draws the text with its left end at x and its baseline at y.
    void draw(Canvas& canvas, const std::string& text, int px, int x, int baseline, Colour c);

    // Draws text centred in the box at the largest size up to maxPx that fits, broken into lines
    // after '/' and '_' where that gives a larger size. Draws nothing when even minPx does not fit.
    bool drawFitted(Canvas& canvas, const std::string& text, const PixelRect& box, Colour c, int maxPx,
                    int minPx = 7);

private:
    bool setSize(int px);
    FT_LibraryRec_* library_ = nullptr;
    FT_FaceRec_* face_ = nullptr;
    int size_ = 0;
};

}  // namespace zolt::resources
