#pragma once

#include <memory>
#include <string>

#include <openssl/evp.h>
#include <openssl/x509.h>

// A fresh self-signed certificate authority for 127.0.0.1 and its key, as a test server's
// certificate and its clients' only trust anchor.
class TestCertificate {
  public:
    TestCertificate();

    X509* certificate() const { return certificate_.get(); }
    EVP_PKEY* privateKey() const { return key_.get(); }
    std::string certificatePEM() const;

  private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key_;
    std::unique_ptr<X509, decltype(&X509_free)> certificate_;
};
