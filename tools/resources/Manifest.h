#pragma once
// The resource manifest: one line per generated file, "path kind arguments", '#' starting a comment
// at the start of a line or after blanks. Lines are checked as they are added; a bad line is kept as
// an error naming its file, line and reason, and makes no entry.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "assets/ImageWriter.h"

namespace zolt::resources {

using Colour = zolt::assets::Rgba;

enum class Kind { Image, Copy, Tone, Digits, Swf, FrameList };

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;  // image pixels, origin top left
};

struct CutRect {
    PixelRect rect;
    std::string label;
};

struct ManifestEntry {
    std::string file;  // manifest file name, as given
    int line = 0;
    std::string path;  // relative to the resource root
    Kind kind = Kind::Image;
    int width = 0, height = 0;  // image, swf; a frame list's cell
    int frames = 0;             // swf
    double seconds = 0;         // tone
    std::string source;         // copy: relative to the source root
    bool hasColour = false;
    Colour colour{0, 0, 0, 255};
    bool plain = false;  // no name drawn
    std::vector<CutRect> rects;
    bool hasFrame = false;
    PixelRect frame;                      // cap insets whose surrounding borders are drawn
    std::vector<std::string> frameNames;  // frame list: one cell each, in order

    // A frame list's sheet: cells in rows of at most this many.
    static constexpr int kFrameListColumns = 8;
    // The cell of frame i in a frame list's sheet.
    PixelRect cell(size_t i) const;

    // Every file the line makes: its path, and for a digit font the frame list beside the sheet
    // (for a frame list the sheet beside the list).
    std::vector<std::string> outputs() const;
};

struct ManifestError {
    std::string file;
    int line = 0;
    std::string reason;
    std::string text() const;  // "file:line: reason"
};

class Manifest {
public:
    // Copy sources are looked up under sourceRoot.
    explicit Manifest(std::string sourceRoot);

    void addText(const std::string& fileName, const std::string& text);
    // Reads and adds one manifest file; an unreadable file is an error of line 0.
    void addFile(const std::string& path, const std::string& displayName);

    const std::vector<ManifestEntry>& entries() const { return entries_; }
    const std::vector<ManifestError>& errors() const { return errors_; }

    // Height of a digit font from its name: the first number ("yellow_brown_58_2" is 58); 0 if none.
    static int digitHeight(const std::string& fontName);
    // Fill and outline colour of a digit font: its first and second colour words ("alpha" as the
    // second: no outline). Without a second colour word the outline is a thin darker shade of the
    // fill (namedOutline false), so the digits read on any background. False when the name starts
    // with no colour word.
    static bool digitColours(const std::string& fontName, Colour& fill, Colour& outline, bool& namedOutline);
    // A colour name ("white", "gold", ...) or hex "rrggbb"/"rrggbbaa", with or without '#'.
    static bool parseColour(const std::string& text, Colour& out);

private:
    bool parseLine(const std::vector<std::string>& tokens, ManifestEntry& e, std::string& reason) const;
    bool parseImageOptions(const std::vector<std::string>& tokens, ManifestEntry& e,
                           std::string& reason) const;

    std::string sourceRoot_;
    std::vector<ManifestEntry> entries_;
    std::vector<ManifestError> errors_;
    std::map<std::string, std::string> owners_;  // output path -> "file:line" of the line that makes it
};

// A path relative to a root: not empty, not absolute, no "." or ".." or empty component, no backslash.
bool isSafeRelativePath(const std::string& path);

}  // namespace zolt::resources
