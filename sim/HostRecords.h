#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/devserver/DevServer.h"

namespace lumora::sim {

// What the devserver recorded, one JSON object a record, for scripts and tests to check:
// "requests" (the latest requests, oldest first), "history" (every user's watch records),
// "analytics" (the events each collector route accepted), "accounts" (the identity service's
// accounts) or "mail" (the password-reset mails it sent). No value for another kind.
std::optional<std::vector<nlohmann::json>> serverRecords(lumora::devserver::DevServer& server,
                                                         const std::string& kind);

// The kinds serverRecords knows, for usage lines.
inline constexpr const char* kServerRecordKinds = "requests|history|analytics|accounts|mail";

}  // namespace lumora::sim
