#pragma once

#include <string>
#include <vector>

// A password as the identity service keeps it: PBKDF2-HMAC-SHA256 with a random salt of its own.
// The password itself is never kept.
class IdentityPasswordHash {
  public:
    static IdentityPasswordHash make(const std::string& password, int iterations);
    // Compared in constant time.
    bool matches(const std::string& password) const;

  private:
    IdentityPasswordHash(std::vector<unsigned char> salt, int iterations,
                         std::vector<unsigned char> hash)
        : salt_(std::move(salt)), iterations_(iterations), hash_(std::move(hash)) {}

    std::vector<unsigned char> salt_;
    int iterations_;
    std::vector<unsigned char> hash_;
};

// `bytes` random bytes from the system's generator, as lower-case hex (tokens and identifiers).
std::string randomHexToken(std::size_t bytes);
