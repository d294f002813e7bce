#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/foundation/NSError.h"

// An error record whose localized description is `errorMessage` when that is not blank; a blank
// or absent message leaves `userInfo` (an object, or null for none) exactly as given.
NSError errorWithDomain(const std::string& domain, long code, const nlohmann::json& userInfo,
                        const std::optional<std::string>& errorMessage);
