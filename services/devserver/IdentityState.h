#pragma once

#include <chrono>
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

// What the identity service keeps across runs; registration tokens, which last an hour, are not
// part of it.
struct IdentityState {
    std::map<std::string, IdentityAccount> accounts;     // by uid
    std::map<std::string, std::string> uidsBySocialKey;  // "<provider>:<providerUID>"
    std::map<std::string, IdentitySession> sessions;     // by session token
    std::vector<nlohmann::json> outbox;  // password-reset mails {"to", "subject", "resetLink"}
};

}  // namespace lumora::devserver
