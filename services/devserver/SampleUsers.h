#pragma once

#include <filesystem>

#include "services/devserver/IdentityApi.h"

namespace lumora::devserver {

// The fixtures' sample users ("users.json": [{"password": ..., "profile": {"email": ...,
// "firstName": ..., "lastName": ..., "birthYear": ...}}, ...]), for people and scripts to sign in
// with. Throws DevServerError when the file can't be read or holds anything else.
namespace SampleUsers {
void add(IdentityApi& identity, const std::filesystem::path& fixturesDirectory);
}

}  // namespace lumora::devserver
