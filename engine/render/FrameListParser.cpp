/*
 * Turns property-list XML into a list of frames, all or nothing. parseFrameList checks the top
 * dictionary, takes the format number from the metadata and hands each entry's dictionary to
 * parseFrame, which reads separate number keys for format 0 and braced strings for 1 and 2. The
 * value helpers fail on malformed or missing required values but leave the output alone for
 * missing optional ones, so callers set defaults beforehand.
 */
#include "engine/render/FrameListParser.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>

namespace engine {
namespace {

// A dictionary's value for a key: the element after <key>name</key>.
pugi::xml_node dictValue(pugi::xml_node dict, const char* key) {
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key")) {
        if (std::strcmp(k.child_value(), key) == 0) return k.next_sibling();
    }
    return pugi::xml_node();
}

// The whole text must be one number: surrounding blanks pass, but "12px", infinities and
// magnitudes above 1e7 fail. The bound also keeps the later cast of the format to int in range.
bool parseNumber(const char* s, float& out) {
    while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r') ++s;
    if (!*s) return false;
    char* end = nullptr;
    const double v = std::strtod(s, &end);
    if (end == s || !std::isfinite(v) || std::fabs(v) > 1e7) return false;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    if (*end) return false;
    out = static_cast<float>(v);
    return true;
}

bool numberValue(pugi::xml_node dict, const char* key, float& out, bool required) {
    pugi::xml_node v = dictValue(dict, key);
    if (!v) return !required;
    if (std::strcmp(v.name(), "real") != 0 && std::strcmp(v.name(), "integer") != 0) return false;
    return parseNumber(v.child_value(), out);
}

// Reads "{a,b}" or "{{a,b},{c,d}}" into count numbers, braces and commas only.
bool parseBraced(const char* s, float* out, int count) {
    std::string digits;
    int found = 0;
    for (const char* p = s;; ++p) {
        const char c = *p;
        // Each of these marks merely ends a number, so "{{2,3},{10,20}}" gives 2, 3, 10, 20. The
        // terminator is among them so that a last number without a closing brace is still stored.
        if (c == '{' || c == '}' || c == ',' || c == '\0') {
            if (!digits.empty()) {
                // The count is tested first, so a surplus number fails without writing past the
                // end of out.
                if (found == count || !parseNumber(digits.c_str(), out[found])) return false;
                ++found;
                digits.clear();
            }
            if (c == '\0') break;
        } else if (c != ' ') {
            digits += c;
        }
    }
    return found == count;
}

bool stringValue(pugi::xml_node dict, const char* key, float* out, int count, bool required) {
    pugi::xml_node v = dictValue(dict, key);
    if (!v) return !required;
    if (std::strcmp(v.name(), "string") != 0) return false;
    return parseBraced(v.child_value(), out, count);
}

bool parseFrame(pugi::xml_node d, int format, FrameListEntry& f) {
    if (format == 0) {
        if (!numberValue(d, "x", f.x, true) || !numberValue(d, "y", f.y, true) ||
            !numberValue(d, "width", f.width, true) || !numberValue(d, "height", f.height, true) ||
            !numberValue(d, "offsetX", f.offsetX, false) || !numberValue(d, "offsetY", f.offsetY, false))
            return false;
        // Set before the optional reads, so that a missing key leaves the original size equal to
        // the frame size.
        f.originalWidth = f.width;
        f.originalHeight = f.height;
        if (!numberValue(d, "originalWidth", f.originalWidth, false) ||
            !numberValue(d, "originalHeight", f.originalHeight, false))
            return false;
    } else {
        float r[4], o[2] = {0, 0}, s[2];
        if (!stringValue(d, "frame", r, 4, true) || !stringValue(d, "offset", o, 2, false)) return false;
        f.x = r[0];
        f.y = r[1];
        f.width = r[2];
        f.height = r[3];
        f.offsetX = o[0];
        f.offsetY = o[1];
        // Same default as in format 0, and it must follow the read of the frame string that
        // supplies width and height.
        s[0] = f.width;
        s[1] = f.height;
        if (!stringValue(d, "sourceSize", s, 2, false)) return false;
        f.originalWidth = s[0];
        f.originalHeight = s[1];
        pugi::xml_node rot = dictValue(d, "rotated");
        // The value is the element's name, true or false, not its text; another element fails the
        // entry.
        if (rot) {
            if (std::strcmp(rot.name(), "true") == 0) {
                f.rotated = true;
            } else if (std::strcmp(rot.name(), "false") != 0) {
                return false;
            }
        }
    }
    // Offsets are left out of this test, so negative ones pass.
    return f.x >= 0 && f.y >= 0 && f.width >= 0 && f.height >= 0 && f.originalWidth >= 0 &&
           f.originalHeight >= 0;
}

}  // namespace

bool parseFrameList(const char* data, size_t length, FrameList& out, std::string& error) {
    // Reset first, so that a failed call does not leave frames from an earlier one.
    out = FrameList();
    if (!data || length == 0) {
        error = "empty frame list";
        return false;
    }
    pugi::xml_document doc;
    const pugi::xml_parse_result res =
        doc.load_buffer(data, length, pugi::parse_default, pugi::encoding_auto);
    if (!res) {
        error = std::string("frame list XML: ") + res.description();
        return false;
    }
    pugi::xml_node root = doc.child("plist").child("dict");
    if (!root) {
        error = "frame list has no top dictionary";
        return false;
    }
    pugi::xml_node meta = dictValue(root, "metadata");
    if (meta && std::strcmp(meta.name(), "dict") == 0) {
        float f = 0;
        // A metadata dictionary without the key gives format 0, while a fraction such as 1.5 is
        // refused.
        if (!numberValue(meta, "format", f, false) || f != std::floor(f)) {
            error = "frame list format is not a number";
            return false;
        }
        out.format = static_cast<int>(f);
    }
    if (out.format < 0 || out.format > 2) {
        error = "frame list format " + std::to_string(out.format) + " is not supported";
        return false;
    }
    pugi::xml_node frames = dictValue(root, "frames");
    if (!frames || std::strcmp(frames.name(), "dict") != 0) {
        error = "frame list has no frames dictionary";
        return false;
    }
    // Keys inside an entry belong to its own dictionary, so this loop does not meet them. Repeated
    // names stay separate entries, in document order.
    for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
        pugi::xml_node d = k.next_sibling();
        FrameListEntry f;
        f.name = k.child_value();
        if (!d || std::strcmp(d.name(), "dict") != 0 || f.name.empty() || !parseFrame(d, out.format, f)) {
            error = "frame list entry \"" + f.name + "\" is malformed";
            out.frames.clear();
            return false;
        }
        out.frames.push_back(std::move(f));
    }
    return true;
}

}  // namespace engine
