#include "TestCertificate.h"

#include <stdexcept>

#include <openssl/bn.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>

namespace {

void require(bool ok, const char* step) {
    if (!ok) {
        throw std::runtime_error(std::string("making the test certificate failed at ") + step);
    }
}

// The certificate is passed as both issuer and subject, so "hash" and "keyid:always" are computed
// from the certificate itself. nodb means no configuration database is consulted.
void addExtension(X509* certificate, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    // The extension's value string is what the error names when this step fails.
    require(extension && X509_add_ext(certificate, extension, -1), value);
    X509_EXTENSION_free(extension);
}

}  // namespace

TestCertificate::TestCertificate()
    : key_(EVP_EC_gen("P-256"), &EVP_PKEY_free), certificate_(X509_new(), &X509_free) {
    X509* certificate = certificate_.get();
    require(key_ && certificate, "key");
    // The version field is zero-based, so 2 means X.509 v3, the version that allows extensions.
    require(X509_set_version(certificate, 2), "version");

    unsigned char serial[16];
    require(RAND_bytes(serial, sizeof serial) == 1, "serial");
    // Clearing the top bit keeps the 128-bit random serial positive when encoded as a DER integer.
    serial[0] &= 0x7f;
    std::unique_ptr<BIGNUM, decltype(&BN_free)> number(BN_bin2bn(serial, sizeof serial, nullptr),
                                                       &BN_free);
    require(number && BN_to_ASN1_INTEGER(number.get(), X509_get_serialNumber(certificate)),
            "serial");

    // Validity starts an hour in the past, to tolerate clock differences, and lasts one day.
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
    require(X509_set_pubkey(certificate, key_.get()), "public key");
    X509_NAME* name = X509_get_subject_name(certificate);
    require(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                       reinterpret_cast<const unsigned char*>("Lumora test"), -1,
                                       -1, 0),
            "name");
    // Using the subject as the issuer is what makes the certificate self-signed.
    require(X509_set_issuer_name(certificate, name), "issuer");

    addExtension(certificate, NID_basic_constraints, "critical,CA:TRUE");
    addExtension(certificate, NID_key_usage, "critical,digitalSignature,keyCertSign");
    addExtension(certificate, NID_subject_key_identifier, "hash");
    // The authority key identifier is taken from the issuer's subject key identifier. The issuer
    // is this same certificate, so this line must come after the subject key identifier is added.
    addExtension(certificate, NID_authority_key_identifier, "keyid:always");
    addExtension(certificate, NID_subject_alt_name, "IP:127.0.0.1");
    require(X509_sign(certificate, key_.get(), EVP_sha256()) > 0, "signature");
}

std::string TestCertificate::certificatePEM() const {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
    require(bio && PEM_write_bio_X509(bio.get(), certificate_.get()), "PEM");
    char* data = nullptr;
    // data points into the BIO's own buffer, so it is copied into the string before the BIO is
    // freed.
    const long length = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(length));
}
