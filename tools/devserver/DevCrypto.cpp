/*
 * Hashes passwords with a random salt and checks them by repeating the derivation with the salt
 * read back from the stored text. Failures of the random source or the derivation travel as empty
 * strings, which the callers here turn into an empty hash or a false answer.
 */
#include "devserver/DevCrypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace devserver {
namespace {

constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
// Neither this count nor kHashBytes is kept in the stored text, so changing either stops existing
// hashes from matching. The salt length can change, since the salt is read back whole.
constexpr int kIterations = 20000;

std::string Derive(const std::string& password, const std::string& salt) {
    std::string out(kHashBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()),
                          static_cast<int>(salt.size()), kIterations, EVP_sha256(), kHashBytes,
                          reinterpret_cast<unsigned char*>(&out[0])) != 1)
        return std::string();
    return out;
}

bool FromHex(const std::string& hex, std::string* out) {
    if (hex.size() % 2 != 0) return false;
    out->clear();
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        // Only lowercase digits are accepted, matching what ToHex writes.
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out->push_back(static_cast<char>(hi * 16 + lo));
    }
    return true;
}

}  // namespace

std::string RandomBytes(size_t n) {
    std::string out(n, '\0');
    if (n > 0 && RAND_bytes(reinterpret_cast<unsigned char*>(&out[0]), static_cast<int>(n)) != 1)
        return std::string();
    return out;
}

std::string ToHex(const std::string& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // Unsigned, so that bytes from 0x80 up cannot give a negative index; 0xA7 becomes "a7".
    for (unsigned char c : bytes) {
        out.push_back(kDigits[c >> 4]);
        out.push_back(kDigits[c & 15]);
    }
    return out;
}

std::string HashPassword(const std::string& password) {
    const std::string salt = RandomBytes(kSaltBytes);
    const std::string hash = Derive(password, salt);
    // The empty result has no colon, so VerifyPassword refuses it if it gets stored.
    if (salt.empty() || hash.empty()) return std::string();
    return ToHex(salt) + ":" + ToHex(hash);
}

bool VerifyPassword(const std::string& password, const std::string& stored) {
    const size_t colon = stored.find(':');
    if (colon == std::string::npos) return false;
    std::string salt, hash;
    if (!FromHex(stored.substr(0, colon), &salt) || !FromHex(stored.substr(colon + 1), &hash))
        return false;
    const std::string derived = Derive(password, salt);
    // Sizes are compared first because CRYPTO_memcmp reads hash.size() bytes from both. The
    // emptiness test keeps a failed derivation from matching a stored text such as "aa:", whose
    // hash part decodes to nothing.
    return derived.size() == hash.size() && !derived.empty() &&
           CRYPTO_memcmp(derived.data(), hash.data(), hash.size()) == 0;
}

}  // namespace devserver
