#pragma once

#include <memory>
#include <string>

#include <openssl/evp.h>
#include <openssl/x509.h>

namespace lumora::devserver {

// A fresh P-256 key and a certificate for `subjectAltNames` (by default 127.0.0.1 and localhost)
// signed by that key. The certificate is a CA of its own, so a client that trusts it verifies the
// server for real. The key stays in memory.
class SelfSignedCertificate {
  public:
    // Valid from an hour ago (for clock skew) for `validDays` days. Throws DevServerError.
    static SelfSignedCertificate make(
        int validDays = 3, const std::string& subjectAltNames = "IP:127.0.0.1,DNS:localhost");

    X509* certificate() const { return certificate_.get(); }
    EVP_PKEY* privateKey() const { return key_.get(); }
    std::string pem() const;

  private:
    struct Free {
        void operator()(X509* certificate) const { X509_free(certificate); }
        void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
    };
    std::unique_ptr<EVP_PKEY, Free> key_;
    std::unique_ptr<X509, Free> certificate_;
};

}  // namespace lumora::devserver
