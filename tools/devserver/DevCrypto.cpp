#include "devserver/DevCrypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>

namespace devserver {
namespace {

constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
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

bool AddExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (ext == nullptr) return false;
    const bool ok = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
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
    for (unsigned char c : bytes) {
        out.push_back(kDigits[c >> 4]);
        out.push_back(kDigits[c & 15]);
    }
    return out;
}

std::string HashPassword(const std::string& password) {
    const std::string salt = RandomBytes(kSaltBytes);
    const std::string hash = Derive(password, salt);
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
    return derived.size() == hash.size() && !derived.empty() &&
           CRYPTO_memcmp(derived.data(), hash.data(), hash.size()) == 0;
}

bool WriteSelfSignedCertificate(const std::string& certFile, const std::string& keyFile,
                                const std::string& ip) {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), X509_free);
    if (!key || !cert) return false;
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600L * 24 * 365);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(ip.c_str()), -1, -1, 0);
    X509_set_issuer_name(cert.get(), name);
    const std::string san = "IP:" + ip;
    if (!AddExtension(cert.get(), NID_subject_alt_name, san.c_str()) ||
        !AddExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE") ||
        !AddExtension(cert.get(), NID_subject_key_identifier, "hash"))
        return false;
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0) return false;

    FILE* f = std::fopen(certFile.c_str(), "wb");
    if (f == nullptr) return false;
    bool ok = PEM_write_X509(f, cert.get()) == 1;
    ok = (std::fclose(f) == 0) && ok;
    f = std::fopen(keyFile.c_str(), "wb");
    if (f == nullptr) return false;
    ok = PEM_write_PrivateKey(f, key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1 && ok;
    ok = (std::fclose(f) == 0) && ok;
    return ok;
}

}  // namespace devserver
