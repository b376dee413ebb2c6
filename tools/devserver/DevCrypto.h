#pragma once
// Small cryptographic helpers of the dev game server: random bytes and password hashing.

#include <string>

namespace devserver {

// `n` bytes from the system's random source; empty when it fails.
std::string RandomBytes(size_t n);

// Salted PBKDF2-HMAC-SHA256 of a password, as "salt:hash" in hexadecimal.
std::string HashPassword(const std::string& password);
// True when `password` hashes to `stored` (a HashPassword result); compares in constant time.
bool VerifyPassword(const std::string& password, const std::string& stored);

// Lowercase hexadecimal of raw bytes.
std::string ToHex(const std::string& bytes);

}  // namespace devserver
