#include "services/devserver/IdentityPasswordHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "services/devserver/DevServerError.h"

namespace lumora::devserver {

namespace {

constexpr std::size_t kSaltLength = 16;
constexpr std::size_t kHashLength = 32;

std::vector<unsigned char> randomBytes(std::size_t count) {
    std::vector<unsigned char> bytes(count);
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        throw DevServerError("the system's random generator failed");
    }
    return bytes;
}

std::vector<unsigned char> derive(const std::string& password,
                                  const std::vector<unsigned char>& salt, int iterations) {
    std::vector<unsigned char> hash(kHashLength);
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(),
                          static_cast<int>(hash.size()), hash.data()) != 1) {
        throw DevServerError("a password could not be hashed");
    }
    return hash;
}

}  // namespace

IdentityPasswordHash IdentityPasswordHash::make(const std::string& password, int iterations) {
    auto salt = randomBytes(kSaltLength);
    auto hash = derive(password, salt, iterations);
    return IdentityPasswordHash(std::move(salt), iterations, std::move(hash));
}

IdentityPasswordHash IdentityPasswordHash::unmatchable(int iterations) {
    return IdentityPasswordHash(randomBytes(kSaltLength), iterations, randomBytes(kHashLength));
}

bool IdentityPasswordHash::matches(const std::string& password) const {
    const auto candidate = derive(password, salt_, iterations_);
    return CRYPTO_memcmp(candidate.data(), hash_.data(), hash_.size()) == 0;
}

std::string randomHexToken(std::size_t bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : randomBytes(bytes)) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0f];
    }
    return text;
}

}  // namespace lumora::devserver
