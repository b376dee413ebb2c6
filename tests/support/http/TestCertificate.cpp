/*
 * Forwards certificate writing to the shared TLS helper, so the HTTP test header needs no TLS
 * include.
 */
#include "support/http/HttpTestServer.h"
#include "tls/SelfSignedCertificate.h"

namespace zolt::test {

bool writeSelfSignedCertificate(const std::string& certFile, const std::string& keyFile,
                                const std::string& ip) {
    return tls::WriteSelfSignedCertificate(certFile, keyFile, ip);
}

}  // namespace zolt::test
