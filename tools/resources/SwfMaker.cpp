/*
 * Builds a small SWF movie in memory from one manifest entry. Definitions come first, a bitmap and
 * then the shape filled with it, for the picture and again for the bar, because a tag may only
 * refer to characters defined before it. The picture is placed once and stays on the display list,
 * while each frame adds a new bar placement and a ShowFrame. The finished tags go behind a header
 * and are compressed together.
 */
#include "SwfMaker.h"

#include <algorithm>

#include "Canvas.h"
#include "ImageMaker.h"
#include "assets/SwfTagWriter.h"
#include "assets/SwfWriter.h"

namespace swf = zolt::assets::swf;

namespace zolt::resources {

namespace {

constexpr uint8_t kPictureAlpha = 144;  // the board stays visible under a full-screen animation
constexpr uint8_t kBarAlpha = 160;      // and the buttons under its progress bar
constexpr int kTwips = 20;

// Only the first frame names the character; later ones move what already sits at the bar's depth.
// A new matrix replaces the old one whole, so the unchanged y scale and offset are sent each time.
// Frame 15 of 30 gives an x scale of 0.5, or 0x8000 in 16.16 fixed point.
swf::Bytes placeBar(bool first, int frame, int frames, int y) {
    swf::PlaceObject p;
    p.depth = kSwfBarDepth;
    if (first) {
        p.character_id = kSwfBarShapeId;
    } else {
        p.move = true;
    }
    p.has_matrix = true;
    p.matrix.has_scale = true;
    p.matrix.scale_x = swf::ToFixed16(static_cast<double>(frame) / frames);
    p.matrix.scale_y = 0x10000;
    p.matrix.translate_y = y * kTwips;
    return swf::Tag(swf::kPlaceObject2, swf::PlaceObjectBody(p));
}

}  // namespace

std::vector<uint8_t> makeSwf(const ManifestEntry& e, TextPainter& text) {
    Colour base = colourForName(e.path);
    base.a = kPictureAlpha;
    Canvas picture(e.width, e.height, base);
    text.drawFitted(picture, e.path, {0, 0, e.width, e.height}, Colour{0, 0, 0, 255}, 48);

    // A height of 320 gives a bar of 20 pixels; below 64 the minimum of 4 applies.
    const int barHeight = std::max(4, e.height / 16);
    const Colour ink = shade(colourForName(e.path), 0.45f);

    using namespace zolt::assets::swf;
    Bytes tags;
    auto append = [&](const Bytes& b) { tags.insert(tags.end(), b.begin(), b.end()); };
    // Format 5 is 32-bit ARGB, whose colours this tag expects already multiplied by alpha.
    append(Tag(kDefineBitsLossless2,
               DefineBitsLosslessBody(kSwfBitmapId, 5, static_cast<uint16_t>(e.width),
                                      static_cast<uint16_t>(e.height), Zlib(picture.premultipliedArgb()))));
    append(Tag(kDefineShape, BitmapRectShapeBody(kDefineShape, kSwfPictureShapeId, kSwfBitmapId,
                                                 e.width * kTwips, e.height * kTwips)));
    // The player draws a shape only as its bitmap fill, so the bar is a bitmap too.
    Canvas bar(e.width, barHeight, Colour{ink.r, ink.g, ink.b, kBarAlpha});
    append(Tag(kDefineBitsLossless2,
               DefineBitsLosslessBody(kSwfBarBitmapId, 5, static_cast<uint16_t>(e.width),
                                      static_cast<uint16_t>(barHeight), Zlib(bar.premultipliedArgb()))));
    append(Tag(kDefineShape, BitmapRectShapeBody(kDefineShape, kSwfBarShapeId, kSwfBarBitmapId,
                                                 e.width * kTwips, barHeight * kTwips)));
    PlaceObject picturePlace;
    picturePlace.depth = kSwfPictureDepth;
    picturePlace.character_id = kSwfPictureShapeId;
    append(Tag(kPlaceObject2, PlaceObjectBody(picturePlace)));
    for (int frame = 1; frame <= e.frames; ++frame) {
        append(placeBar(frame == 1, frame, e.frames, e.height - barHeight));
        append(ShowFrameTag());
    }
    append(EndTag());

    Header header;
    header.frame = {0, e.width * kTwips, 0, e.height * kTwips, -1};
    header.rate_integer = 30;
    // Must equal the number of ShowFrame tags appended above.
    header.frame_count = static_cast<uint16_t>(e.frames);
    return CompressedFile(header, tags);
}

}  // namespace zolt::resources
