/*
 * Creates a fresh P-256 key and an X.509 certificate for it, signs the certificate with that same
 * key, and writes both as PEM. The order matters: the public key is set before the extensions,
 * because the key identifier is a hash of it, and signing comes last because the signature covers
 * every field.
 */
#include "tls/SelfSignedCertificate.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

namespace tls {
namespace {

// The certificate serves as both issuer and subject in the context, which is where "hash" finds
// the public key. X509_add_ext stores a copy, so the extension is freed here either way.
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

bool WriteSelfSignedCertificate(const std::string& certFile, const std::string& keyFile,
                                const std::string& ip) {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), X509_free);
    if (!key || !cert) return false;
    // The field counts from zero: 2 means version 3, which extensions require.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    // Starting an hour back lets clients with slightly slow clocks accept it.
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
    // Buffered data may fail to reach the disk only at closing, so that result counts too.
    ok = (std::fclose(f) == 0) && ok;
    // The key is created readable by its owner only, and a key file already there is made so
    // before the new key goes in.
    const int fd = open(keyFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // Once fdopen succeeds the stream owns the descriptor, and fclose closes it; only a failure
    // here needs close().
    if (fchmod(fd, 0600) != 0 || (f = fdopen(fd, "wb")) == nullptr) {
        close(fd);
        return false;
    }
    ok = PEM_write_PrivateKey(f, key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1 && ok;
    ok = (std::fclose(f) == 0) && ok;
    return ok;
}

}  // namespace tls
