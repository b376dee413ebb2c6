/*
 * Percent-encodes byte by byte, so a multi-byte UTF-8 character becomes several escapes.
 */
#include "shell/FormEncoding.h"

std::string PercentEncode(const char* data, size_t length) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        // Without the unsigned cast, a byte above 0x7F could be negative and index outside kHex.
        const unsigned char c = static_cast<unsigned char>(data[i]);
        const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '.' || c == '_' || c == '~';
        if (kept) {
            out.push_back(static_cast<char>(c));
        } else {
            // The high four bits come first: '/' is 0x2F and becomes "%2F".
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}
