#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "services/devserver/IdentityApi.h"

namespace lumora::devserver {

// One video a sample user has started: where they stopped, in seconds.
struct SampleWatchPosition {
    std::string videoId;
    double position = 0;
};

// The fixtures' sample users ("users.json": [{"password": ..., "profile": {"email": ...,
// "firstName": ..., "lastName": ..., "birthYear": ...}, "history": [{"videoId": ...,
// "position": ...}, ...]}, ...]), for people and scripts to sign in with; "history" (optional,
// newest first) is what each has started watching. Answers the histories by account id. Throws
// DevServerError when the file can't be read or holds anything else.
namespace SampleUsers {
std::map<std::string, std::vector<SampleWatchPosition>> add(
    IdentityApi& identity, const std::filesystem::path& fixturesDirectory);
}

}  // namespace lumora::devserver
