#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumora::devserver {

// A password as the identity service keeps it: PBKDF2-HMAC-SHA256 with a random salt of its own.
// The password itself is never kept.
class IdentityPasswordHash {
  public:
    static IdentityPasswordHash make(const std::string& password, int iterations);
    // A record that matches no password but takes as long to check as any other.
    static IdentityPasswordHash unmatchable(int iterations);
    // "pbkdf2-sha256$<iterations>$<salt>$<hash>", salt and hash in hex: the record as stored.
    [[nodiscard]] std::string encoded() const;
    // No value for text that is no such record, or asks for more rounds than a check can afford.
    [[nodiscard]] static std::optional<IdentityPasswordHash> decoded(std::string_view text);
    // Compared in constant time.
    [[nodiscard]] bool matches(const std::string& password) const;

    bool operator==(const IdentityPasswordHash&) const = default;

  private:
    IdentityPasswordHash(std::vector<unsigned char> salt, int iterations,
                         std::vector<unsigned char> hash)
        : salt_(std::move(salt)), iterations_(iterations), hash_(std::move(hash)) {}

    std::vector<unsigned char> salt_;
    int iterations_;
    std::vector<unsigned char> hash_;
};

// `bytes` random bytes from the system's generator, as lower-case hex (tokens and identifiers).
[[nodiscard]] std::string randomHexToken(std::size_t bytes);
// The SHA-256 of `text`, as lower-case hex: what is kept of a token that must not lie in clear.
[[nodiscard]] std::string sha256Hex(std::string_view text);

}  // namespace lumora::devserver
