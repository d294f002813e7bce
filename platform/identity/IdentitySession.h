#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

// A signed-in session of the identity service: the token that authorises calls for the account,
// and when it ends (never, until logout, when the service gave no expiry). The token is a
// secret: it travels only in the Authorization header and is kept only in the session file.
class IdentitySession {
  public:
    IdentitySession(std::string token, std::optional<double> expirationDate)
        : token_(std::move(token)), expirationDate_(expirationDate) {}

    // The session of a service answer's "sessionInfo" ({"sessionToken", "expiresIn" seconds}),
    // its expiry counted from `now`; none when the answer carries no usable session.
    static std::optional<IdentitySession> fromSessionInfo(const nlohmann::json& sessionInfo,
                                                          double now);

    const std::string& token() const { return token_; }
    // Clock seconds; none for a session that lasts until logout.
    const std::optional<double>& expirationDate() const { return expirationDate_; }
    bool isValid(double now) const;

    // The session kept in `path`; none when there is none, or the file holds no usable session
    // (such a file is set aside and logged, never its contents).
    static std::optional<IdentitySession> read(const std::filesystem::path& path);
    // Writes atomically, readable by the user only; false when the file could not be written.
    bool write(const std::filesystem::path& path) const;
    static void remove(const std::filesystem::path& path);

    bool operator==(const IdentitySession&) const = default;

  private:
    std::string token_;
    std::optional<double> expirationDate_;
};
