#pragma once
// Small cryptographic helpers of the dev game server: random bytes, password hashing and the
// self-signed certificate of its HTTPS endpoints.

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

// Writes a self-signed certificate for the IP address `ip` and its key as PEM files.
bool WriteSelfSignedCertificate(const std::string& certFile, const std::string& keyFile,
                                const std::string& ip);

}  // namespace devserver
