#pragma once
// Form bodies (application/x-www-form-urlencoded): every value is percent-encoded, keeping only
// ASCII letters, digits and "-._~"; every other byte becomes "%XX" (upper-case hex).

#include <cstddef>
#include <string>

std::string PercentEncode(const char* data, size_t length);
inline std::string PercentEncode(const std::string& value) {
    return PercentEncode(value.data(), value.size());
}
