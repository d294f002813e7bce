/*
 * Builds a self-signed X.509 v3 certificate with a fresh P-256 key. It sets a random serial, a
 * validity from an hour ago for validDays days, and one name as both subject and issuer. It adds
 * CA and server-auth extensions with the given subject alternative names, then signs the
 * certificate with its own key using SHA-256. Each OpenSSL step goes through check, which throws
 * DevServerError naming the step. pem renders the result as PEM text.
 */
#include "services/devserver/SelfSignedCertificate.h"

#include <openssl/bn.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include "services/devserver/DevServerError.h"

namespace lumora::devserver {

namespace {

constexpr long kSecondsPerDay = 24 * 60 * 60;
constexpr int kSerialBits = 127;

void check(bool ok, const char* step) {
    if (!ok) {
        throw DevServerError(std::string("cannot make the certificate: ") + step);
    }
}

void addExtension(X509* certificate, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The certificate is passed as both issuer and subject so that "hash" and "keyid:always"
    // resolve against its own public key.
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    // X509_add_ext stores a copy, so the extension built here is freed after adding.
    check(extension && X509_add_ext(certificate, extension, -1) == 1, value);
    X509_EXTENSION_free(extension);
}

void setRandomSerial(X509* certificate) {
    std::unique_ptr<BIGNUM, decltype(&BN_free)> serial(BN_new(), BN_free);
    check(serial && BN_rand(serial.get(), kSerialBits, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) == 1,
          "serial number");
    check(BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(certificate)) != nullptr,
          "serial number");
}

}  // namespace

SelfSignedCertificate SelfSignedCertificate::make(int validDays,
                                                  const std::string& subjectAltNames) {
    SelfSignedCertificate made;
    made.key_.reset(EVP_EC_gen("P-256"));
    check(made.key_ != nullptr, "key");
    made.certificate_.reset(X509_new());
    X509* certificate = made.certificate_.get();
    check(certificate && X509_set_version(certificate, X509_VERSION_3) == 1, "version");
    setRandomSerial(certificate);
    // notBefore is set an hour back so clients whose clocks run slightly behind still accept the
    // certificate. With validDays 365, notAfter is 31,536,000 seconds from now.
    check(X509_gmtime_adj(X509_getm_notBefore(certificate), -60 * 60) &&
              X509_gmtime_adj(X509_getm_notAfter(certificate), validDays * kSecondsPerDay),
          "validity");

    X509_NAME* name = X509_get_subject_name(certificate);
    const auto text = [](const char* value) {
        return reinterpret_cast<const unsigned char*>(value);
    };
    // The same name becomes the issuer, which is what makes the certificate self-signed.
    check(X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, text("Lumora"), -1, -1, 0) == 1 &&
              X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, text("Lumora devserver"), -1, -1,
                                         0) == 1 &&
              X509_set_issuer_name(certificate, name) == 1,
          "name");
    check(X509_set_pubkey(certificate, made.key_.get()) == 1, "public key");

    // The extensions come after X509_set_pubkey because the key identifiers are derived from the
    // public key.
    addExtension(certificate, NID_basic_constraints, "critical,CA:TRUE");
    addExtension(certificate, NID_key_usage, "critical,digitalSignature,keyCertSign");
    addExtension(certificate, NID_ext_key_usage, "serverAuth");
    addExtension(certificate, NID_subject_alt_name, subjectAltNames.c_str());
    addExtension(certificate, NID_subject_key_identifier, "hash");
    addExtension(certificate, NID_authority_key_identifier, "keyid:always");
    // Signing comes last because any later change to the certificate would void the signature.
    check(X509_sign(certificate, made.key_.get(), EVP_sha256()) > 0, "signature");
    return made;
}

std::string SelfSignedCertificate::pem() const {
    std::unique_ptr<BIO, decltype(&BIO_free)> buffer(BIO_new(BIO_s_mem()), BIO_free);
    check(buffer && PEM_write_bio_X509(buffer.get(), certificate_.get()) == 1, "PEM");
    char* data = nullptr;
    // The pointer refers into the BIO's buffer and is not NUL-terminated, so the length is passed
    // explicitly and the bytes are copied before the BIO is freed.
    const long length = BIO_get_mem_data(buffer.get(), &data);
    return std::string(data, static_cast<std::size_t>(length));
}

}  // namespace lumora::devserver
