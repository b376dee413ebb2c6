#pragma once
// A self-signed certificate for one IP address, for the HTTPS servers that run on this machine.

#include <string>

namespace tls {

// Writes a certificate whose subject and subject alternative name are the IP address `ip`, and
// its P-256 key, as PEM files. The certificate is its own CA, so clients trust it by taking the
// certificate file as their CA file. The key file gets mode 0600. False on failure.
bool WriteSelfSignedCertificate(const std::string& certFile, const std::string& keyFile,
                                const std::string& ip = "127.0.0.1");

}  // namespace tls
