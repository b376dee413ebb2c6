#pragma once
// Sequential reader of the values of a "key=value&key=value..." text.

#include <cstdint>
#include <string>

// Reads the values in the order they stand; keys are not looked at and nothing is decoded.
// The text is neither copied nor owned, and only its first `length` bytes are read: it need not
// be NUL-terminated, and a NUL inside it is an ordinary byte.
class UriParser {
public:
    UriParser(const char* data, unsigned length);

    // Reads the segment up to the next '&' or the end. When it holds an '=', `out` becomes the
    // bytes after its last '='; otherwise `out` is left unchanged. Then moves past the '&'.
    void GetValueSequentially(std::string& out);

    // Back to the first segment.
    void Reset() { position_ = 0; }

private:
    const char* data_;
    std::uint32_t length_;
    std::uint32_t position_;
};
