#include "platform/net/TrustedCertificates.h"

#include <climits>
#include <memory>
#include <stdexcept>

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

std::shared_ptr<const TrustedCertificates> TrustedCertificates::fromPEM(std::string_view pem) {
    if (pem.size() > INT_MAX) {
        throw std::invalid_argument("the trusted certificates' PEM text is too long");
    }
    X509_STORE* store = X509_STORE_new();
    const std::unique_ptr<BIO, decltype(&BIO_free)> text(
        BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), &BIO_free);
    STACK_OF(X509_INFO)* entries =
        text ? PEM_X509_INFO_read_bio(text.get(), nullptr, nullptr, nullptr) : nullptr;
    for (int index = 0; entries && index < sk_X509_INFO_num(entries); ++index) {
        if (const X509_INFO* entry = sk_X509_INFO_value(entries, index); entry->x509) {
            X509_STORE_add_cert(store, entry->x509);
        }
    }
    sk_X509_INFO_pop_free(entries, X509_INFO_free);
    // What reading left behind must not fail a later TLS call of this thread.
    ERR_clear_error();
    return std::shared_ptr<const TrustedCertificates>(new TrustedCertificates(store));
}

TrustedCertificates::~TrustedCertificates() {
    X509_STORE_free(store_);
}

void TrustedCertificates::applyTo(CURL* easy) const {
    // Nothing for libcurl to read: the store goes into each TLS context it makes.
    curl_easy_setopt(easy, CURLOPT_CAINFO, nullptr);
    curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    // libcurl keeps the store of the first context it makes and puts it into every later one
    // after this function has run, so other certificates set later would never be used.
    curl_easy_setopt(easy, CURLOPT_CA_CACHE_TIMEOUT, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &TrustedCertificates::_installInContext);
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, const_cast<TrustedCertificates*>(this));
}

CURLcode TrustedCertificates::_installInContext(CURL*, void* sslContext, void* certificates) {
    const auto& trusted = *static_cast<const TrustedCertificates*>(certificates);
    SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(sslContext), trusted.store_);
    return CURLE_OK;
}
