#pragma once

#include <string>

#include <nlohmann/json.hpp>

// The platform's error record: a domain, an integer code and a user-info dictionary whose
// "NSLocalizedDescription" entry, when present, is the message shown to people.
struct NSError {
    std::string domain;
    long code = 0;
    nlohmann::json userInfo;  // an object, or null for no user info

    static inline const char* const NSLocalizedDescriptionKey = "NSLocalizedDescription";

    static NSError errorWithDomain(std::string domain, long code,
                                   nlohmann::json userInfo = nullptr);

    // The user info's description when it has one, else a text made from domain and code.
    std::string localizedDescription() const;

    bool operator==(const NSError&) const = default;
};
