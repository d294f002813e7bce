#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/devserver/IdentityPasswordHash.h"

namespace lumora::devserver {

struct IdentityAccount {
    std::string uid{};
    std::optional<IdentityPasswordHash> password{};
    nlohmann::json profile = nlohmann::json::object();
    nlohmann::json data = nlohmann::json::object();
    bool isRegistered = false;
    std::string loginProvider{};
    std::string regSource{};
};

struct IdentitySession {
    std::string uid{};
    // None: until logout.
    std::optional<std::chrono::system_clock::time_point> expiry{};
};

// A password-reset link's token, known by its hash only.
struct IdentityResetToken {
    std::string uid{};
    std::chrono::system_clock::time_point expiry{};
    // Issue order, oldest first.
    std::int64_t sequence = 0;
};

// What the identity service keeps across runs; registration tokens, which last an hour, are not
// part of it, nor the mails: they stand in for the viewer's inbox and hold the reset links in
// clear, so they live in memory only, and a link outlives a restart through its token's hash.
struct IdentityState {
    std::map<std::string, IdentityAccount> accounts;        // by uid
    std::map<std::string, std::string> uidsBySocialKey;     // "<provider>:<providerUID>"
    std::map<std::string, IdentitySession> sessions;        // by session token
    std::map<std::string, IdentityResetToken> resetTokens;  // by the SHA-256 of the token, in hex
    std::vector<nlohmann::json> outbox;  // password-reset mails {"to", "subject", "resetLink"}
};

}  // namespace lumora::devserver
