/*
 * Keeps passwords as salted PBKDF2-HMAC-SHA256 hashes and reads and writes them as
 * "pbkdf2-sha256$<rounds>$<salt hex>$<hash hex>". make draws a 16-byte salt and derives 32 bytes,
 * decoded rebuilds a hash from that text and refuses any malformed field, and matches re-derives
 * with the stored salt and rounds. unmatchable gives a record whose check costs the same work as a
 * real one. It also supplies random hex tokens and SHA-256 hex digests, and any OpenSSL failure
 * throws DevServerError.
 */
#include "services/devserver/IdentityPasswordHash.h"

#include <charconv>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "services/devserver/DevServerError.h"
#include "services/devserver/SplitText.h"

namespace lumora::devserver {

namespace {

constexpr std::size_t kSaltLength = 16;
constexpr std::size_t kHashLength = 32;
constexpr std::string_view kScheme = "pbkdf2-sha256";
// decoded refuses round counts above this limit, so a stored record can't make a single check
// arbitrarily long.
constexpr int kMostIterations = 10'000'000;
constexpr char kDigits[] = "0123456789abcdef";

// Writes two lower-case digits per byte, high nibble first: 0xA5 gives "a5".
std::string hex(const std::vector<unsigned char>& bytes) {
    std::string text;
    for (unsigned char byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0f];
    }
    return text;
}

// Exactly `length` bytes of lower-case hex, or nothing.
std::optional<std::vector<unsigned char>> bytesOfHex(std::string_view text, std::size_t length) {
    // The length check keeps text[at + 1] in bounds; upper-case digits aren't in kDigits, so they
    // are refused.
    if (text.size() != length * 2) {
        return std::nullopt;
    }
    std::vector<unsigned char> bytes;
    for (std::size_t at = 0; at < text.size(); at += 2) {
        const auto high = std::string_view(kDigits).find(text[at]);
        const auto low = std::string_view(kDigits).find(text[at + 1]);
        if (high == std::string_view::npos || low == std::string_view::npos) {
            return std::nullopt;
        }
        // For example, "3f" gives 3 << 4 | 15 = 63.
        bytes.push_back(static_cast<unsigned char>(high << 4 | low));
    }
    return bytes;
}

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
    // The hash is random rather than derived, yet matches still runs the full derivation against
    // it.
    return IdentityPasswordHash(randomBytes(kSaltLength), iterations, randomBytes(kHashLength));
}

std::string IdentityPasswordHash::encoded() const {
    // With 310000 rounds this gives "pbkdf2-sha256$310000$", then 32 hex digits, "$" and 64 hex
    // digits.
    return std::string(kScheme) + "$" + std::to_string(iterations_) + "$" + hex(salt_) + "$" +
           hex(hash_);
}

std::optional<IdentityPasswordHash> IdentityPasswordHash::decoded(std::string_view text) {
    const auto parts = splitText(text, '$');
    int iterations = 0;
    // from_chars must consume the whole field, so "12x" and an empty field are refused, and "-5"
    // parses but fails the lower bound.
    if (parts.size() != 4 || parts[0] != kScheme ||
        std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), iterations).ptr !=
            parts[1].data() + parts[1].size() ||
        iterations < 1 || iterations > kMostIterations) {
        return std::nullopt;
    }
    auto salt = bytesOfHex(parts[2], kSaltLength);
    auto hash = bytesOfHex(parts[3], kHashLength);
    if (!salt || !hash) {
        return std::nullopt;
    }
    return IdentityPasswordHash(std::move(*salt), iterations, std::move(*hash));
}

bool IdentityPasswordHash::matches(const std::string& password) const {
    // Uses the record's own rounds, not the current settings; make and decoded both fix the hash
    // at 32 bytes, so the two buffers match in length.
    const auto candidate = derive(password, salt_, iterations_);
    return CRYPTO_memcmp(candidate.data(), hash_.data(), hash_.size()) == 0;
}

std::string randomHexToken(std::size_t bytes) {
    // Answers twice as many hex characters as bytes.
    return hex(randomBytes(bytes));
}

std::string sha256Hex(std::string_view text) {
    // The buffer is sized for the largest digest and then cut to the written length, 32 bytes for
    // SHA-256, which gives 64 hex characters.
    std::vector<unsigned char> digest(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1) {
        throw DevServerError("cannot hash a token");
    }
    digest.resize(length);
    return hex(digest);
}

}  // namespace lumora::devserver
