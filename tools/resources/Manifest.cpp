/*
 * Turns manifest text into checked entries, collecting an error for each line it refuses instead
 * of stopping. addFile reads a file and passes its text to addText, which splits each line into
 * tokens, has parseLine fill an entry and then checks that no earlier line makes the same output.
 * parseLine picks the rules by the kind word and leaves the trailing words of an image line to
 * parseImageOptions. The entries, errors and output owners build up over all calls on one
 * Manifest, so clashes between different manifest files are found too.
 */
#include "Manifest.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace zolt::resources {

namespace {

constexpr int kMaxImageSide = 4096;
constexpr int kMaxSwfSide = 2048;
constexpr int kMaxSwfFrames = 3600;
// The tone and glyph height limits are also spelled out as text in parseLine's error messages, so
// a new value has to be changed there as well.
constexpr double kMaxToneSeconds = 600;
constexpr int kMinDigitHeight = 4;
constexpr int kMaxDigitHeight = 512;

struct NamedColour {
    const char* name;
    Colour colour;
};

// Names are in lower case because lookups lower the searched word before comparing. The first
// match wins, and "alpha" is the one entry that is not opaque.
const NamedColour kColours[] = {
    {"white", {255, 255, 255, 255}}, {"black", {0, 0, 0, 255}},      {"red", {229, 57, 53, 255}},
    {"green", {67, 160, 71, 255}},   {"blue", {30, 136, 229, 255}},  {"yellow", {255, 214, 0, 255}},
    {"orange", {251, 140, 0, 255}},  {"pink", {240, 98, 146, 255}},  {"violet", {142, 36, 170, 255}},
    {"purple", {142, 36, 170, 255}}, {"brown", {109, 76, 65, 255}},  {"gold", {212, 160, 23, 255}},
    {"grey", {158, 158, 158, 255}},  {"gray", {158, 158, 158, 255}}, {"cyan", {0, 188, 212, 255}},
    {"alpha", {0, 0, 0, 0}},
};

// Accepts digits only, so a sign or blank fails and the result is never negative. Nine digits at
// most keep the value below 1,000,000,000, which fits an int, and so does the sum of two such
// values in rectInside. On failure out is left as it was.
bool parseInt(const std::string& text, int& out) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    out = std::atoi(text.c_str());
    return true;
}

// The character check keeps out signs, exponents and words such as "inf" that strtod would accept.
// The end check then catches what remains: "1.5" passes, "1.2.3" stops at the second dot, and "."
// converts nothing.
bool parseSeconds(const std::string& text, double& out) {
    if (text.empty()) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.') return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(text.c_str(), &end);
    return errno == 0 && end == text.c_str() + text.size() && std::isfinite(out);
}

bool parseRect(const std::string& text, PixelRect& r) {
    int v[4];
    size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        size_t comma = text.find(',', start);
        // The first three numbers must be followed by a comma and the fourth must not, so both
        // "1,2,3" and "1,2,3,4,5" fail. The rectangle is written only after all four have parsed.
        if ((i < 3) != (comma != std::string::npos)) return false;
        std::string part = text.substr(start, i < 3 ? comma - start : std::string::npos);
        if (!parseInt(part, v[i])) return false;
        start = comma + 1;
    }
    r = {v[0], v[1], v[2], v[3]};
    return true;
}

// Negative x and y need no test because parseInt cannot produce them. Touching the edge is
// allowed: 10,0,90,20 fits a 100x20 image exactly, while a width of 91 does not.
bool rectInside(const PixelRect& r, int width, int height) {
    return r.width > 0 && r.height > 0 && r.x + r.width <= width && r.y + r.height <= height;
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Only the end of s is lowered, so the suffix must be given in lower case; "A.PNG" then matches
// ".png".
bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && lower(s.substr(s.size() - suffix.size())) == suffix;
}

// Drops the directories first, so a dot in a directory name is not taken for the extension:
// "a.b/red_58.png" gives "red_58".
std::string stem(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// Neighbouring or leading underscores give empty words, which keep their place: "_red" becomes ""
// and "red", so its first word is not a colour. An empty name gives no words.
std::vector<std::string> splitWords(const std::string& name) {
    std::vector<std::string> words;
    std::string word;
    std::istringstream in(name);
    while (std::getline(in, word, '_')) words.push_back(word);
    return words;
}

// stat follows symbolic links, so a link to a regular file counts, while a directory does not.
bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Splits a line into tokens, dropping a comment.
std::vector<std::string> tokenize(const std::string& line) {
    std::vector<std::string> tokens;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        // The '#' is tested only where a token would begin, so "colour=#ff0000" stays whole while
        // " # note" ends the line. Blanks always separate tokens, so paths and labels cannot
        // contain them; a carriage return at the line end is dropped as a blank too.
        if (i >= line.size() || line[i] == '#') break;
        size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        tokens.push_back(line.substr(start, i - start));
    }
    return tokens;
}

}  // namespace

// Cells fill a row from the left before the next row begins. With 64x32 cells, frame 10 is in
// column 2 of row 1, at x 128 and y 32.
PixelRect ManifestEntry::cell(size_t i) const {
    const int column = static_cast<int>(i % kFrameListColumns);
    const int row = static_cast<int>(i / kFrameListColumns);
    return {column * width, row * height, width, height};
}

// The order must match the one in which ResourceGenerator::render adds its files, as the two lists
// are paired by index. Cutting 4 or 6 characters relies on parseLine having checked for ".png" or
// ".plist", so "a/red_58.png" also yields "a/red_58.plist".
std::vector<std::string> ManifestEntry::outputs() const {
    if (kind == Kind::Digits) return {path, path.substr(0, path.size() - 4) + ".plist"};
    if (kind == Kind::FrameList) return {path, path.substr(0, path.size() - 6) + ".png"};
    return {path};
}

std::string ManifestError::text() const {
    return file + ":" + std::to_string(line) + ": " + reason;
}

// Checks whole components, so "a..b" is accepted while "a/../b" is not. A trailing or doubled
// slash leaves an empty component and fails.
bool isSafeRelativePath(const std::string& path) {
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos) return false;
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

Manifest::Manifest(std::string sourceRoot) : sourceRoot_(std::move(sourceRoot)) {}

// Only a word made entirely of digits counts, so "58px" is passed over. parseLine relies on the 0
// for a missing number being below the smallest allowed height.
int Manifest::digitHeight(const std::string& fontName) {
    for (const std::string& word : splitWords(fontName)) {
        int n = 0;
        if (parseInt(word, n)) return n;
    }
    return 0;
}

// Names are tried before the '#' is removed, so "#red" is not a colour. Six digits give an opaque
// colour: "ff8000" is 255, 128, 0 with alpha 255, and "ff800080" has alpha 128. On failure out is
// untouched.
bool Manifest::parseColour(const std::string& text, Colour& out) {
    std::string t = lower(text);
    for (const NamedColour& c : kColours) {
        if (t == c.name) {
            out = c.colour;
            return true;
        }
    }
    if (!t.empty() && t[0] == '#') t = t.substr(1);
    if (t.size() != 6 && t.size() != 8) return false;
    for (char c : t)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    auto byte = [&](size_t i) {
        return static_cast<uint8_t>(std::strtoul(t.substr(i, 2).c_str(), nullptr, 16));
    };
    out = {byte(0), byte(2), byte(4), t.size() == 8 ? byte(6) : uint8_t{255}};
    return true;
}

bool Manifest::digitColours(const std::string& fontName, Colour& fill, Colour& outline, bool& namedOutline) {
    std::vector<std::string> words = splitWords(fontName);
    int n = 0;
    // Only colour words count: "ff00ff" would read as hex.
    auto colourWord = [&](const std::string& w, Colour& c) {
        for (const NamedColour& named : kColours) {
            if (lower(w) == named.name) {
                c = named.colour;
                return true;
            }
        }
        return false;
    };
    if (words.empty() || words[0] == "alpha" || parseInt(words[0], n) || !colourWord(words[0], fill))
        return false;
    // A second word that is not a colour, such as the height in "red_58", is no error; it only
    // leads to the derived outline.
    namedOutline = words.size() > 1 && colourWord(words[1], outline);
    // Two fifths of each channel of the fill: yellow 255, 214, 0 gives the outline 102, 85, 0. The
    // products are computed as int, so they do not wrap at 255.
    if (!namedOutline)
        outline = {static_cast<uint8_t>(fill.r * 2 / 5), static_cast<uint8_t>(fill.g * 2 / 5),
                   static_cast<uint8_t>(fill.b * 2 / 5), 255};
    return true;
}

void Manifest::addFile(const std::string& path, const std::string& displayName) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors_.push_back({displayName, 0, "cannot read the manifest"});
        return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    addText(displayName, text.str());
}

// Line numbers start at 1 for each text and count blank and comment lines too, so errors point at
// the real line. Each refused line adds one error and reading goes on with the next.
void Manifest::addText(const std::string& fileName, const std::string& text) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::vector<std::string> tokens = tokenize(line);
        if (tokens.empty()) continue;
        ManifestEntry e;
        e.file = fileName;
        e.line = number;
        std::string reason;
        if (!parseLine(tokens, e, reason)) {
            errors_.push_back({fileName, number, reason});
            continue;
        }
        bool duplicate = false;
        // All outputs are checked before any is claimed, so a line refused for its second file
        // does not leave its first one reserved. This also catches a font sheet clashing with an
        // image line of the same path.
        for (const std::string& out : e.outputs()) {
            auto it = owners_.find(out);
            if (it != owners_.end()) {
                errors_.push_back({fileName, number, "\"" + out + "\" is already made by " + it->second});
                duplicate = true;
                break;
            }
        }
        if (duplicate) continue;
        for (const std::string& out : e.outputs()) owners_[out] = fileName + ":" + std::to_string(number);
        entries_.push_back(std::move(e));
    }
}

// Needs at least one token, which addText ensures by skipping empty lines. On failure the entry
// may be partly filled, and the caller must drop it.
bool Manifest::parseLine(const std::vector<std::string>& tokens, ManifestEntry& e,
                         std::string& reason) const {
    e.path = tokens[0];
    if (!isSafeRelativePath(e.path)) {
        reason = "path \"" + e.path + "\" must be relative, without \".\", \"..\" or empty parts";
        return false;
    }
    if (tokens.size() < 2) {
        reason = "no kind after the path";
        return false;
    }
    const std::string& kind = tokens[1];
    // Cannot wrap below zero, because lines with fewer than two tokens have returned above.
    const size_t argc = tokens.size() - 2;
    auto expectArgs = [&](size_t n, const char* usage) {
        if (argc == n) return true;
        reason = std::string(argc < n ? "too few" : "too many") + " arguments: " + usage;
        return false;
    };
    // Stores the size in the entry while checking it, so later checks such as rectInside can use
    // e.width and e.height.
    auto size = [&](const std::string& w, const std::string& h, int max) {
        if (parseInt(w, e.width) && parseInt(h, e.height) && e.width >= 1 && e.height >= 1 &&
            e.width <= max && e.height <= max)
            return true;
        reason = "bad size \"" + w + " " + h + "\" (1 to " + std::to_string(max) + " pixels a side)";
        return false;
    };

    if (kind == "image") {
        e.kind = Kind::Image;
        if (argc < 2) {
            reason = "too few arguments: image W H [options]";
            return false;
        }
        if (!endsWith(e.path, ".png") && !endsWith(e.path, ".jpg") && !endsWith(e.path, ".jpeg")) {
            reason = "an image path ends in .png, .jpg or .jpeg";
            return false;
        }
        if (!size(tokens[2], tokens[3], kMaxImageSide)) return false;
        return parseImageOptions(tokens, e, reason);
    }
    if (kind == "copy") {
        e.kind = Kind::Copy;
        if (!expectArgs(1, "copy SOURCE")) return false;
        e.source = tokens[2];
        if (!isSafeRelativePath(e.source)) {
            reason = "source \"" + e.source + "\" must be relative to the source tree, without \"..\"";
            return false;
        }
        // Looking for the source now reports a missing file with its manifest line, before any
        // output is written.
        if (!isRegularFile(sourceRoot_ + "/" + e.source)) {
            reason = "missing source \"" + e.source + "\"";
            return false;
        }
        return true;
    }
    if (kind == "tone") {
        e.kind = Kind::Tone;
        if (!expectArgs(1, "tone SECONDS")) return false;
        if (!endsWith(e.path, ".mp3")) {
            reason = "a tone path ends in .mp3";
            return false;
        }
        if (!parseSeconds(tokens[2], e.seconds) || e.seconds <= 0 || e.seconds > kMaxToneSeconds) {
            reason = "bad length \"" + tokens[2] + "\" (seconds above 0, at most 600)";
            return false;
        }
        return true;
    }
    if (kind == "digits") {
        e.kind = Kind::Digits;
        if (!expectArgs(0, "digits")) return false;
        if (!endsWith(e.path, ".png")) {
            reason = "a digit font path ends in .png";
            return false;
        }
        const std::string name = stem(e.path);
        Colour fill, outline;
        bool namedOutline = false;
        e.height = digitHeight(name);
        // The colours are read here only to check the name; the entry keeps just the path and the
        // height.
        if (!digitColours(name, fill, outline, namedOutline)) {
            reason = "digit font \"" + name + "\" does not start with a colour word";
            return false;
        }
        if (e.height < kMinDigitHeight || e.height > kMaxDigitHeight) {
            reason = "digit font \"" + name + "\" needs a glyph height of 4 to 512 in its name";
            return false;
        }
        return true;
    }
    if (kind == "plist") {
        e.kind = Kind::FrameList;
        if (argc < 3) {
            reason = "too few arguments: plist W H FRAME...";
            return false;
        }
        if (!endsWith(e.path, ".plist")) {
            reason = "a frame list path ends in .plist";
            return false;
        }
        if (!size(tokens[2], tokens[3], kMaxImageSide)) return false;
        std::set<std::string> seen;
        for (size_t i = 4; i < tokens.size(); ++i) {
            const std::string& name = tokens[i];
            // Characters with a meaning in XML are refused along with slashes.
            if (!endsWith(name, ".png") || name.find('/') != std::string::npos ||
                name.find_first_of("<>&\"'") != std::string::npos) {
                reason = "frame name \"" + name + "\" must be a plain name ending in .png";
                return false;
            }
            if (!seen.insert(name).second) {
                reason = "frame \"" + name + "\" listed twice";
                return false;
            }
            e.frameNames.push_back(name);
        }
        // At least one frame is certain here, so the sheet is never empty. Ten frames need 8
        // columns and (10 + 7) / 8 = 2 rows. Cells 512 wide just fit, as 8 * 512 = 4096, while
        // cells 513 wide are refused once there are eight frames.
        const int columns =
            std::min<int>(static_cast<int>(e.frameNames.size()), ManifestEntry::kFrameListColumns);
        const int rows = (static_cast<int>(e.frameNames.size()) + ManifestEntry::kFrameListColumns - 1) /
                         ManifestEntry::kFrameListColumns;
        if (static_cast<long>(columns) * e.width > kMaxImageSide ||
            static_cast<long>(rows) * e.height > kMaxImageSide) {
            reason = "the frames' sheet would exceed " + std::to_string(kMaxImageSide) + " pixels a side";
            return false;
        }
        return true;
    }
    if (kind == "swf") {
        e.kind = Kind::Swf;
        if (!expectArgs(3, "swf FRAMES W H")) return false;
        if (!endsWith(e.path, ".swf")) {
            reason = "an animation path ends in .swf";
            return false;
        }
        if (!parseInt(tokens[2], e.frames) || e.frames < 1 || e.frames > kMaxSwfFrames) {
            reason = "bad frame count \"" + tokens[2] + "\" (1 to " + std::to_string(kMaxSwfFrames) + ")";
            return false;
        }
        return size(tokens[3], tokens[4], kMaxSwfSide);
    }
    reason = "unknown kind \"" + kind + "\"";
    return false;
}

// Options start at token 4, after the path, kind, width and height, and may come in any order. The
// size must already be set, since rectangles are checked against it. A repeated colour= replaces
// the earlier one, rect= adds a cut each time, and frame= may appear once.
bool Manifest::parseImageOptions(const std::vector<std::string>& tokens, ManifestEntry& e,
                                 std::string& reason) const {
    for (size_t i = 4; i < tokens.size(); ++i) {
        const std::string& opt = tokens[i];
        if (opt == "plain") {
            e.plain = true;
        } else if (opt.compare(0, 7, "colour=") == 0) {
            if (!parseColour(opt.substr(7), e.colour)) {
                reason = "bad colour \"" + opt.substr(7) + "\"";
                return false;
            }
            e.hasColour = true;
        } else if (opt.compare(0, 5, "rect=") == 0) {
            std::string value = opt.substr(5);
            // Only the first colon splits, so a label may contain colons itself. Without a colon
            // the whole value is the rectangle and the label stays empty, which paintImage takes
            // as nothing to draw.
            size_t colon = value.find(':');
            CutRect cut;
            if (colon != std::string::npos) cut.label = value.substr(colon + 1);
            if (!parseRect(value.substr(0, colon), cut.rect) || !rectInside(cut.rect, e.width, e.height)) {
                reason = "bad rectangle \"" + value + "\" (x,y,w,h[:label] inside the image)";
                return false;
            }
            e.rects.push_back(cut);
        } else if (opt.compare(0, 6, "frame=") == 0) {
            if (e.hasFrame) {
                reason = "more than one frame=";
                return false;
            }
            if (!parseRect(opt.substr(6), e.frame) || !rectInside(e.frame, e.width, e.height)) {
                reason = "bad frame \"" + opt.substr(6) + "\" (cap insets x,y,w,h inside the image)";
                return false;
            }
            e.hasFrame = true;
        } else {
            reason = "unknown image option \"" + opt + "\"";
            return false;
        }
    }
    return true;
}

}  // namespace zolt::resources
