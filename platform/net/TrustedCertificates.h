#pragma once

#include <memory>
#include <string_view>

#include <curl/curl.h>

struct x509_store_st;

// The certificates a TLS peer must chain to, read once from PEM text and shared by the TLS
// context of every connection: reading them for each new connection was most of its set-up.
// Text that holds no certificate trusts nothing, so every peer is refused.
class TrustedCertificates {
  public:
    static std::shared_ptr<const TrustedCertificates> fromPEM(std::string_view pem);

    ~TrustedCertificates();
    TrustedCertificates(const TrustedCertificates&) = delete;
    TrustedCertificates& operator=(const TrustedCertificates&) = delete;

    // Makes `easy` verify its peers against these certificates alone; they must outlive its
    // transfer.
    void applyTo(CURL* easy) const;

  private:
    explicit TrustedCertificates(x509_store_st* store) : store_(store) {}
    static CURLcode _installInContext(CURL* easy, void* sslContext, void* certificates);

    x509_store_st* const store_;
};
