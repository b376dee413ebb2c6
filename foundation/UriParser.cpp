/*
 * Walks a text one '&'-separated segment per call, keeping its place in position_.
 */
#include "foundation/UriParser.h"

UriParser::UriParser(const char* data, unsigned length)
    : data_(data), length_(data != nullptr ? length : 0), position_(0)
{
}

void UriParser::GetValueSequentially(std::string& out)
{
    if (position_ > length_)
        return;  // past the end: nothing more to read, and the position stays put
    bool hasValue = false;
    std::uint32_t valueStart = 0;
    while (position_ < length_) {
        const char c = data_[position_];
        if (c == '&')
            break;
        if (c == '=') {
            // Each '=' restarts the value, so "a=b=c" yields "c".
            hasValue = true;
            valueStart = position_ + 1;
        }
        ++position_;
    }
    if (hasValue)
        out.assign(data_ + valueStart, position_ - valueStart);
    // After the last segment this gives length_ + 1, which marks the text as used up.
    ++position_;
}
